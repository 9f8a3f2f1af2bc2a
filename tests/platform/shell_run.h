// Shell commands for the port's tests: the installed game, validators, the
// real-window checks.
#pragma once

#include <string>

namespace shell {

// A path in single quotes for the shell.
std::string quoted(const std::string& text);

std::string readText(const std::string& path);

struct ShellRun {
    int exitStatus = -1;
    std::string err;
};

// Runs a shell command in dir without the test's own data and save
// directories in its environment; standard error is kept, standard output
// dropped.
ShellRun runIn(const std::string& dir, const std::string& command);

}  // namespace shell
