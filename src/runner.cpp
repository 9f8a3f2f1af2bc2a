#include "runner.h"

#include <cstdio>

#include "audio/channels.h"
#include "audio/sound.h"
#include "gfx/device.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/window.h"
#include "shell/scene.h"
#include "shell/state_dump.h"

void fail(Runner& runner, int status, const std::string& message)
{
    std::fprintf(stderr, "gloamhall: %s\n", message.c_str());
    if (runner.exitStatus == 0)
        runner.exitStatus = status;
}

namespace {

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

// The hash is serial over 2 MB, so a frame equal to the last one hashed
// reuses its hash.
const std::string& frameHashOfTick(Runner& runner)
{
    if (runner.hashedFrameHash.empty() || runner.hashedFrame != gfxDevice.backBuffer) {
        runner.hashedFrame = gfxDevice.backBuffer;
        runner.hashedFrameHash = backBufferHash();
    }
    return runner.hashedFrameHash;
}

void writeOutputsOfTick(Runner& runner, int32_t presents)
{
    const platform::RunOptions& options = runner.options;
    if (runner.stateOut != nullptr) {
        const std::string hash = options.frameHash ? frameHashOfTick(runner) : std::string();
        const std::string line = stateDumpLine(runner.ticksRun, presents, hash) + "\n";
        std::fwrite(line.data(), 1, line.size(), runner.stateOut);
        std::fflush(runner.stateOut);
    }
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
    std::FILE* file = std::fopen(path.c_str(), "w");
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
    return true;
}

void finishRun(Runner& runner)
{
    if (runner.options.timedemo)
        std::fputs(timedemoReport(runner.timing).c_str(), stdout);
    releaseGraphics();
    shutdownSound();
    writeRecording(runner);
}
