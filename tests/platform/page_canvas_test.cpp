// The page's canvas is the picture's own size: the browser's frames are put
// into it pixel for pixel, and its CSS size, not its own, is scaled.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "lib/view/back_buffer.h"

namespace {

TEST(PageCanvas, IsTheBackBuffersSize)
{
    std::ifstream file(GLOAMHALL_SOURCE_DIR "/src/platform/web/page/index.html");
    ASSERT_TRUE(file) << "index.html is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    std::smatch canvas;
    ASSERT_TRUE(std::regex_search(page, canvas, std::regex(R"re(<canvas[^>]*\bid="canvas"[^>]*>)re")));
    std::smatch size;
    const std::string tag = canvas.str();
    ASSERT_TRUE(std::regex_search(tag, size, std::regex(R"re(width="(\d+)"[^>]*height="(\d+)")re"))) << tag;
    EXPECT_EQ(std::stoi(size[1]), BackBufferWidth) << tag;
    EXPECT_EQ(std::stoi(size[2]), BackBufferHeight) << tag;
}

}  // namespace
