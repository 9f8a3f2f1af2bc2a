// The command line of gloamhall.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/config/config.h"

namespace platform {

struct Screenshot {
    uint64_t tick = 0;
    std::string path;
};

struct RunOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool hasTicks = false;
    uint64_t ticks = 0;
    bool hasSeed = false;
    uint32_t seed = 0;
    std::string inputPath;   // "-": standard input, read line by line
    std::string statePath;   // "-": standard output
    std::string recordPath;
    std::string resumePath;  // the window replays this script first, then plays on
    std::string dataDir;
    std::string saveDir;
    bool frameHash = false;
    bool timedemo = false;   // time every tick, print the report at the end
    std::vector<Screenshot> screenshots;
    WindowOptions window;
};

// False with error naming the option when the command line is wrong. The
// window's options start as windowDefaults (gloamhall.ini's).
bool parseOptions(int argc, const char* const* argv, RunOptions& options, std::string& error,
                  const WindowOptions& windowDefaults = WindowOptions{});

// The --help text, one line per option.
std::string optionsHelp();

// Every option's name ("--help", "--scale", ...).
std::vector<std::string> optionNames();

}  // namespace platform
