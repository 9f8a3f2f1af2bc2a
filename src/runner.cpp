#include "runner.h"

#include <cstdio>
#include <cstring>

#include "audio/channels.h"
#include "audio/sound.h"
#include "gfx/device.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "shell/scene.h"
#include "shell/state_dump.h"

void fail(Runner& runner, int status, const std::string& message)
{
    std::fprintf(stderr, "gloamhall: %s\n", message.c_str());
    if (runner.exitStatus == 0)
        runner.exitStatus = status;
}

namespace {

// Beyond this many the ticks, not the hashes, hold a replay back.
constexpr unsigned MaxFrameHashers = 8;

// With --resume, the window's ticks replay the script until it ends.
bool replayingScript(const Runner& runner)
{
    return !runner.options.resumePath.empty() && runner.ticksRun < runner.feed.script.tickCount;
}

bool finished(const Runner& runner)
{
    return runner.exitStatus == ExitUsage || (runner.options.hasTicks && runner.ticksRun >= runner.options.ticks);
}

// Hands the script's input for this tick to the headless backend.
bool holdScriptedInput(Runner& runner)
{
    platform::PolledInput input;
    std::string error;
    if (!platform::headless::nextTickInput(runner.feed, input, error)) {
        fail(runner, ExitUsage, error);
        return false;
    }
    if (runner.feed.hasSeed && !runner.options.hasSeed)
        platform::fixTickCount(runner.feed.seed);
    platform::headless::holdInput(input.keys, input.cursorX, input.cursorY, input.leftDown);
    return true;
}

// Lines may wait this many for their hashes before the next tick waits
// for the oldest: a bound on the frames copied and not yet hashed.
constexpr size_t PendingLinesPerHasher = 2;

size_t linesThatMayWait(const Runner& runner)
{
    const bool lockstep = runner.feed.stream != nullptr;
    return lockstep ? 0 : PendingLinesPerHasher * runner.frameHashers->helperCount();
}

void writeStateLine(Runner& runner, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), runner.stateOut);
    std::fputc('\n', runner.stateOut);
    std::fflush(runner.stateOut);
}

// Writes the pending lines whose hashes are in, in order, waiting for the
// oldest while more than keep are pending.
void writeHashedStateLines(Runner& runner, size_t keep)
{
    while (!runner.pendingLines.empty()) {
        PendingStateLine& next = runner.pendingLines.front();
        const bool wait = runner.pendingLines.size() > keep;
        if (next.newFrame && !runner.frameHashers->takeOldest(runner.writtenFrameHash, wait))
            return;
        writeStateLine(runner, withFrameHash(std::move(next.line), runner.writtenFrameHash));
        runner.pendingLines.pop_front();
    }
}

// The hash is serial over 2 MB, so a frame equal to the last one handed over
// takes that one's hash, and each new one is hashed from a copy on a helper.
// Lockstep input (a script on standard input) gets each line before the
// next script line is read.
void queueHashedStateLine(Runner& runner, std::string line)
{
    std::vector<std::vector<uint32_t>>& copies = runner.frameCopies;
    const bool newFrame = runner.ticksRun == 1 || copies[runner.lastFrameCopy] != gfxDevice.backBuffer;
    if (newFrame) {
        runner.lastFrameCopy = (runner.lastFrameCopy + 1) % copies.size();
        std::vector<uint32_t>& frame = copies[runner.lastFrameCopy];
        // memcpy, where the vector's copy would memmove: the sanitizer
        // build moves memory byte by byte.
        frame.resize(gfxDevice.backBuffer.size());
        std::memcpy(frame.data(), gfxDevice.backBuffer.data(), frame.size() * sizeof(uint32_t));
        runner.frameHashers->give([&frame] { return frameHashOf(frame); });
    }
    runner.pendingLines.push_back({std::move(line), newFrame});
    writeHashedStateLines(runner, linesThatMayWait(runner));
}

void writeOutputsOfTick(Runner& runner, int32_t presents)
{
    const platform::RunOptions& options = runner.options;
    if (runner.stateOut != nullptr && options.frameHash)
        queueHashedStateLine(runner, stateDumpLine(runner.ticksRun, presents));
    else if (runner.stateOut != nullptr)
        writeStateLine(runner, stateDumpLine(runner.ticksRun, presents));
    for (const platform::Screenshot& shot : options.screenshots) {
        if (shot.tick != runner.ticksRun)
            continue;
        const bool written = gfxDevice.backBuffer.size() == size_t(BackBufferWidth) * BackBufferHeight &&
                             platform::writeShownPng(shot.path, gfxDevice.backBuffer.data(), BackBufferWidth,
                                                     BackBufferHeight);
        if (!written)
            fail(runner, ExitFailure, "cannot write the screenshot " + shot.path);
    }
}

void writeRecording(Runner& runner)
{
    const std::string& path = runner.options.recordPath;
    if (path.empty())
        return;
    uint32_t seed = 0;
    if (!platform::tickCountSeen(seed))
        seed = runner.options.hasSeed ? runner.options.seed : platform::tickCount();
    const std::string text = platform::headless::recordingText(runner.recording, seed);
    std::FILE* file = platform::openStream(path, "wb");
    const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file == nullptr || std::fclose(file) != 0 || !written)
        fail(runner, ExitFailure, "cannot write the recording " + path);
}

}  // namespace

bool stepTick(Runner& runner)
{
    if (finished(runner))
        return false;
    if ((runner.options.headless || replayingScript(runner)) && !holdScriptedInput(runner))
        return false;
    soundRequestLog.clear();
    const int32_t presentsBefore = gfxDevice.presentCount;
    if (runner.options.timedemo)
        beginTimedTick(runner.timing);
    frameTick();
    if (runner.options.timedemo)
        endTimedTick(runner.timing);
    reportSettingsWrites();
    ++runner.ticksRun;
    platform::windowReplaying = replayingScript(runner);
    if (!runner.options.recordPath.empty())
        platform::headless::recordTick(runner.recording, platform::lastPolledInput);
    writeOutputsOfTick(runner, gfxDevice.presentCount - presentsBefore);
    return !finished(runner);
}

bool startRun(Runner& runner)
{
    const bool windowed = !runner.options.headless;
    platform::windowReplaying = replayingScript(runner);
    if (windowed && !platform::openWindow(runner.options.window)) {
        runner.exitStatus = ExitFailure;
        return false;
    }
    if (!initGraphics()) {
        if (windowed)
            platform::closeWindow();
        runner.exitStatus = ExitFailure;
        return false;
    }
    if (runner.options.frameHash && runner.stateOut != nullptr) {
        runner.frameHashers = std::make_unique<platform::OrderedJobs>(platform::spareProcessors(MaxFrameHashers));
        runner.frameCopies.resize(linesThatMayWait(runner) + 2);
    }
    // The window flushes its saves off the tick; a headless run flushes each
    // on its tick, before the tick's state line, with no thread to wait for.
    if (windowed)
        platform::startSaveFlusher();
    return true;
}

void finishRun(Runner& runner)
{
    // Nothing saved is lost, and a failed write is still warned of.
    platform::stopSaveFlusher();
    reportSettingsWrites();
    if (runner.frameHashers != nullptr) {
        writeHashedStateLines(runner, 0);
        runner.frameHashers.reset();
    }
    if (runner.options.timedemo)
        std::fputs(timedemoReport(runner.timing).c_str(), stdout);
    releaseGraphics();
    shutdownSound();
    platform::stopPlatformThreads();
    writeRecording(runner);
}
