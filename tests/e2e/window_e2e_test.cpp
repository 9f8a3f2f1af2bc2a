// The real-window run under Xvfb and xdotool (tests/e2e/window_e2e.sh) in two
// parts side by side: the title, its overlay, a pause while another window
// has the focus, a new game and the opening by clicks; then free play by
// --resume, a walk, the menu by a key bound in gloamhall.ini. Each: screenshots
// that are not black, closing the window, exit status 0, and the recording
// of the run replayed headless tick for tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

class WindowEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowEndToEnd, PlayedByKeysAndMouseThenClosedAndReplayedExactly)
{
    const std::string command = std::string("bash '") + GLOAMHALL_SOURCE_DIR + "/tests/e2e/window_e2e.sh' " +
                                GetParam() + " '" + GLOAMHALL_BINARY + "' '" + GLOAMHALL_BUILD_DIR + "/data' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("replayed exactly"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Parts, WindowEndToEnd, ::testing::Values("opening", "freeplay"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
