// The page's canvas is the picture's own size: the browser's frames are put
// into it pixel for pixel, and its CSS size, not its own, is scaled.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lib/view/back_buffer.h"

namespace {

// The number in name="N" inside the tag, or -1.
int attributeNumber(const std::string& tag, const std::string& name)
{
    const std::string opening = ' ' + name + "=\"";
    const size_t at = tag.find(opening);
    if (at == std::string::npos)
        return -1;
    const size_t digits = at + opening.size();
    const size_t end = tag.find('"', digits);
    if (end == std::string::npos || end == digits || tag.find_first_not_of("0123456789", digits) != end)
        return -1;
    return std::stoi(tag.substr(digits, end - digits));
}

TEST(PageCanvas, IsTheBackBuffersSize)
{
    std::ifstream file(GLOAMHALL_SOURCE_DIR "/src/platform/web/page/index.html");
    ASSERT_TRUE(file) << "index.html is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    const size_t id = page.find("id=\"canvas\"");
    ASSERT_NE(id, std::string::npos) << "no canvas with id=\"canvas\"";
    const size_t start = page.rfind("<canvas", id);
    const size_t end = page.find('>', id);
    ASSERT_TRUE(start != std::string::npos && end != std::string::npos && page.find('>', start) == end)
        << "id=\"canvas\" is not on a <canvas> tag";
    const std::string tag = page.substr(start, end - start + 1);
    EXPECT_EQ(attributeNumber(tag, "width"), BackBufferWidth) << tag;
    EXPECT_EQ(attributeNumber(tag, "height"), BackBufferHeight) << tag;
}

}  // namespace
