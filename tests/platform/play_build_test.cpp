// ./play.sh configures with the "play" preset: the game and its data, and
// not one test, benchmark or fuzz program for a player to wait for.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/shell_run.h"
#include "support/scenario.h"

using shell::quoted;
using shell::readText;
using shell::runIn;
using shell::ShellRun;

namespace {

// The targets of a build folder, as `cmake --build DIR --target help` lists them.
std::set<std::string> buildTargets(const std::string& listing)
{
    std::set<std::string> targets;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("... ", 0) == 0 && line.find('/') == std::string::npos)
            targets.insert(line.substr(4, line.find(' ', 4) - 4));
    return targets;
}

TEST(PlayBuild, PlayPresetHasTheGameAndItsDataAndNoTestBenchmarkOrFuzzTarget)
{
    const std::string root = freshDirectory();
    const ShellRun configure = runIn(root, "cmake -S " + quoted(GLOAMHALL_SOURCE_DIR) + " --preset play -B build");
    ASSERT_EQ(configure.exitStatus, 0) << configure.err;
    const ShellRun list = runIn(root, "sh -c 'cmake --build build --target help > targets.txt'");
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    const std::set<std::string> targets = buildTargets(readText(root + "/targets.txt"));
    for (const char* wanted : {"gloamhall", "pictures", "sound_data"})
        EXPECT_EQ(targets.count(wanted), 1u) << wanted;
    for (const std::string& target : targets)
        for (const char* unwanted : {"test", "bench", "fuzz"})
            EXPECT_EQ(target.find(unwanted), std::string::npos) << target;
    const std::string cache = readText(root + "/build/CMakeCache.txt");
    EXPECT_NE(cache.find("CMAKE_BUILD_TYPE:STRING=Release"), std::string::npos);
    EXPECT_NE(cache.find("GLOAMHALL_WERROR:BOOL=OFF"), std::string::npos);
}

}  // namespace
