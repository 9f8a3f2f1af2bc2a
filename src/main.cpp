// gloamhall: the command line, the backend, and the tick loop around
// frameTick. With --headless the ticks run back to back on scripted input;
// otherwise the window paces them every 15 ms.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "audio/sound.h"
#include "gfx/device.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless/input_feed.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "platform/sdl/window.h"
#include "shell/scene.h"
#include "shell/state_dump.h"
#include "shell/timedemo.h"

#ifndef GLOAMHALL_VERSION
#define GLOAMHALL_VERSION "0"
#endif

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

struct Runner {
    platform::RunOptions options;
    platform::headless::InputFeed feed;
    platform::headless::InputRecording recording;
    std::FILE* stateOut = nullptr;
    uint64_t ticksRun = 0;
    int exitStatus = 0;
    std::vector<uint32_t> hashedFrame;  // the back buffer of the last --frame-hash
    std::string hashedFrameHash;
    TickTiming timing;  // --timedemo
};

void fail(Runner& runner, int status, const std::string& message)
{
    std::fprintf(stderr, "gloamhall: %s\n", message.c_str());
    if (runner.exitStatus == 0)
        runner.exitStatus = status;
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

void runOneTick(Runner& runner)
{
    if (finished(runner)) {
        platform::quitRequested = true;
        return;
    }
    if (runner.options.headless && !holdScriptedInput(runner)) {
        platform::quitRequested = true;
        return;
    }
    soundRequestLog.clear();
    const int32_t presentsBefore = gfxDevice.presentCount;
    if (runner.options.timedemo)
        beginTimedTick(runner.timing);
    frameTick();
    if (runner.options.timedemo)
        endTimedTick(runner.timing);
    ++runner.ticksRun;
    if (!runner.options.recordPath.empty())
        platform::headless::recordTick(runner.recording, platform::lastPolledInput);
    writeOutputsOfTick(runner, gfxDevice.presentCount - presentsBefore);
    if (finished(runner))
        platform::quitRequested = true;
}

bool openInput(Runner& runner)
{
    const std::string& path = runner.options.inputPath;
    if (path.empty())
        return true;
    if (!runner.options.headless) {
        fail(runner, ExitUsage, "--input needs --headless (the window reads the real keyboard and mouse)");
        return false;
    }
    if (path == "-") {
        runner.feed.stream = stdin;
        return true;
    }
    std::string error;
    if (!platform::headless::loadInputFile(path, runner.feed, error)) {
        fail(runner, ExitUsage, error);
        return false;
    }
    return true;
}

// A timed replay of a script file ends where the script does, unless --ticks
// says otherwise.
void endTimedReplayWithScript(Runner& runner)
{
    platform::RunOptions& options = runner.options;
    if (!options.timedemo || options.hasTicks || options.inputPath.empty() || runner.feed.stream != nullptr)
        return;
    options.hasTicks = true;
    options.ticks = runner.feed.script.tickCount;
}

bool openStateOutput(Runner& runner)
{
    const std::string& path = runner.options.statePath;
    if (path.empty())
        return true;
    runner.stateOut = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    if (runner.stateOut == nullptr)
        fail(runner, ExitFailure, "cannot write the state file " + path + ": " + std::strerror(errno));
    return runner.stateOut != nullptr;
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

// The window first, then the graphics, input and sound set-up; each failure
// has shown why.
void runGame(Runner& runner)
{
    const bool windowed = !runner.options.headless;
    if (windowed && !platform::openWindow(runner.options.window)) {
        runner.exitStatus = ExitFailure;
        return;
    }
    if (!initGraphics()) {
        if (windowed)
            platform::closeWindow();
        runner.exitStatus = ExitFailure;
        return;
    }
    if (windowed) {
        platform::runWindowed([&runner] { runOneTick(runner); });
    } else {
        while (!platform::quitRequested)
            runOneTick(runner);
    }
    if (runner.options.timedemo)
        std::fputs(timedemoReport(runner.timing).c_str(), stdout);
    releaseGraphics();
    shutdownSound();
    writeRecording(runner);
}

}  // namespace

int main(int argc, char** argv)
{
    Runner runner;
    std::string error;
    if (!platform::parseOptions(argc, argv, runner.options, error)) {
        fail(runner, ExitUsage, error);
        return ExitUsage;
    }
    if (runner.options.help) {
        std::fputs(platform::optionsHelp().c_str(), stdout);
        return 0;
    }
    if (runner.options.version) {
        std::printf("gloamhall %s\n", GLOAMHALL_VERSION);
        return 0;
    }
    // The window starts from gloamhall.ini, which the command line overrides;
    // headless runs never read it, so nothing in it can change a test.
    if (!runner.options.headless)
        platform::parseOptions(argc, argv, runner.options, error, platform::loadConfig());
    if (runner.options.hasSeed)
        platform::fixTickCount(runner.options.seed);
    platform::setDirectoryOptions(runner.options.dataDir, runner.options.saveDir);
    if (!openInput(runner))
        return runner.exitStatus;
    endTimedReplayWithScript(runner);
    if (runner.feed.hasSeed && !runner.options.hasSeed)
        platform::fixTickCount(runner.feed.seed);
    // Chosen before anything can fail, so the window's failures also show a box.
    platform::activeBackend = runner.options.headless ? platform::Backend::Headless : platform::Backend::Window;
    if (!platform::resolveDirectories(error)) {
        platform::showMessage("gloamhall: " + error, "Gloamhall-Demo");
        return ExitFailure;
    }
    if (!openStateOutput(runner))
        return ExitFailure;
    runGame(runner);
    const bool stateLost = runner.stateOut != nullptr &&
                           (std::ferror(runner.stateOut) != 0 ||
                            (runner.stateOut != stdout ? std::fclose(runner.stateOut) : std::fflush(stdout)) != 0);
    if (stateLost)
        fail(runner, ExitFailure, "the state file " + runner.options.statePath + " could not be written whole");
    return runner.exitStatus;
}
