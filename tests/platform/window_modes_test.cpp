// The display modes in a real window (tests/platform/window_modes.sh under Xvfb
// and openbox): full screen by F11, back from it by Alt+Enter, maximised, and
// integer-scaled; the menu icon, clicked through the scaling, opens the
// options in each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/shell_run.h"
#include "support/scenario.h"

// Each part is a game on a display of its own, so the parts run side by side.
class WindowModes : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowModes, ShowsThePictureAndTheMenuIconOpensTheOptions)
{
    const shell::ShellRun run = shell::runIn(
        freshDirectory(), "bash " + shell::quoted(GLOAMHALL_SOURCE_DIR "/tests/platform/window_modes.sh") + " " +
                              GetParam() + " " + shell::quoted(GLOAMHALL_BUILD_DIR) + " " +
                              shell::quoted(GLOAMHALL_BUILD_DIR "/data"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Parts, WindowModes,
                         ::testing::Values("fullscreen", "windowed", "maximised", "integer-resized", "integer-maximised"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });
