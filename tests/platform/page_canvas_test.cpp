// The page's canvas is the picture's own size: the browser's frames are put
// into it pixel for pixel, and its CSS size, not its own, is scaled.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lib/view/back_buffer.h"

namespace {

// The number in name="..." inside tag; -1 when the attribute is missing.
int attributeOf(const std::string& tag, const std::string& name)
{
    const std::string opening = " " + name + "=\"";
    const size_t at = tag.find(opening);
    if (at == std::string::npos)
        return -1;
    return std::stoi(tag.substr(at + opening.size()));
}

TEST(PageCanvas, IsTheBackBuffersSize)
{
    std::ifstream file(GLOAMHALL_SOURCE_DIR "/src/platform/web/page/index.html");
    ASSERT_TRUE(file) << "index.html is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    const size_t id = page.find("id=\"canvas\"");
    ASSERT_NE(id, std::string::npos) << "no canvas with id canvas";
    const size_t start = page.rfind("<canvas", id);
    const size_t end = page.find('>', id);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string tag = page.substr(start, end - start);
    EXPECT_EQ(attributeOf(tag, "width"), BackBufferWidth) << tag;
    EXPECT_EQ(attributeOf(tag, "height"), BackBufferHeight) << tag;
}

}  // namespace
