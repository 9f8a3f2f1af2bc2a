// The display modes in a real window (tests/port/window_modes.sh under Xvfb
// and openbox): full screen by F11 and back by Alt+Enter, maximised, and
// integer-scaled; the menu icon, clicked through the scaling, opens the
// options in each.
#include <gtest/gtest.h>

#include <string>

#include "port/shell_run.h"
#include "support/scenario.h"

TEST(WindowModes, EveryModeShowsThePictureAndTheMenuIconOpensTheOptions)
{
    const shell::ShellRun run =
        shell::runIn(freshDirectory(), "bash " + shell::quoted(GLOAMHALL_SOURCE_DIR "/tests/port/window_modes.sh") +
                                           " " + shell::quoted(GLOAMHALL_BUILD_DIR) + " " +
                                           shell::quoted(GLOAMHALL_BUILD_DIR "/data"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}
