// The real-window run under Xvfb and xdotool (tests/e2e/window_e2e.sh):
// start, title, new game, the opening, a walk, the menu, closing the window,
// a pause while another window has the focus, the menu by a key bound in
// gloamhall.ini, screenshots that are not black, exit status 0, and the
// recording of the run replayed headless tick for tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

TEST(WindowEndToEnd, PlayedByKeysAndMouseThenClosedAndReplayedExactly)
{
    const std::string command = std::string("bash '") + GLOAMHALL_SOURCE_DIR + "/tests/e2e/window_e2e.sh' '" +
                                GLOAMHALL_BINARY + "' '" + GLOAMHALL_BUILD_DIR + "/data' 2>&1";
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
