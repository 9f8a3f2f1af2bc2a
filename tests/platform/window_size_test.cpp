// A window size in gloamhall.ini larger than the screen, held to it
// (tests/platform/window_size.sh under Xvfb).
#include <gtest/gtest.h>

#include "platform/shell_run.h"
#include "support/scenario.h"

TEST(WindowSize, LargerThanTheScreenIsHeldToItAndRememberedSo)
{
    const shell::ShellRun run =
        shell::runIn(freshDirectory(), "bash " + shell::quoted(GLOAMHALL_SOURCE_DIR "/tests/platform/window_size.sh") +
                                           " " + shell::quoted(GLOAMHALL_BUILD_DIR) + " " +
                                           shell::quoted(GLOAMHALL_BUILD_DIR "/data"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}
