/*
 * Runs shell commands for tests through std::system, which hands back only a status, so standard
 * error goes to stderr.txt in the run's directory and is read from there afterwards.
 */
#include "platform/shell_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace shell {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

ShellRun runIn(const std::string& dir, const std::string& command)
{
    const std::string errPath = dir + "/stderr.txt";
    const std::string line = "cd " + quoted(dir) + " && env -u GLOAMHALL_DATA -u GLOAMHALL_SAVE " + command +
                             " >/dev/null 2>" + quoted(errPath);
    const int status = std::system(line.c_str());
    ShellRun run;
    // A shell that did not exit normally reports -1, which no exit status equals.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readText(errPath);
    return run;
}

}  // namespace shell
