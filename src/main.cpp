// gloamhall: the command line, the backend, and its driver of the tick
// step. With --headless the ticks run back to back on scripted input;
// otherwise the window paces them every 15 ms.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/options/options.h"
#include "platform/backend.h"
#include "platform/config_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/tick_step.h"
#include "platform/window.h"
#include "runner.h"

#ifndef GLOAMHALL_VERSION
#define GLOAMHALL_VERSION "0"
#endif

namespace {

// The script of --input (headless) or of --resume (the window's first ticks).
bool openInput(Runner& runner)
{
    const platform::RunOptions& options = runner.options;
    if (!options.resumePath.empty() && (options.headless || !options.inputPath.empty())) {
        fail(runner, ExitUsage, "--resume is for the window; a headless run replays a script with --input");
        return false;
    }
    const std::string& path = options.resumePath.empty() ? options.inputPath : options.resumePath;
    if (path.empty())
        return true;
    if (!options.headless && options.resumePath.empty()) {
        fail(runner, ExitUsage, "--input needs --headless (the window reads the real keyboard and mouse)");
        return false;
    }
    if (path == "-" && options.resumePath.empty()) {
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
    runner.stateOut = path == "-" ? stdout : platform::openStream(path, "wb");
    if (runner.stateOut == nullptr)
        fail(runner, ExitFailure, "cannot write the state file " + path + ": " + std::strerror(errno));
    return runner.stateOut != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess(argc, argv);
    // exit() (also one inside a library) then stops the threads before it
    // destroys the records made before main, which they read.
    std::atexit(platform::stopPlatformThreads);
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
    if (startRun(runner)) {
        const platform::TickStep step = [&runner] { return stepTick(runner); };
        if (runner.options.headless)
            platform::runBackToBack(step);
        else
            platform::runWindowed(step);
        finishRun(runner);
    }
    const bool stateLost = runner.stateOut != nullptr &&
                           (std::ferror(runner.stateOut) != 0 ||
                            (runner.stateOut != stdout ? std::fclose(runner.stateOut) : std::fflush(stdout)) != 0);
    if (stateLost)
        fail(runner, ExitFailure, "the state file " + runner.options.statePath + " could not be written whole");
    return runner.exitStatus;
}
