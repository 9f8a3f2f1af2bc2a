/*
 * Draws short strings into the back buffer and judges them by the pixels that changed, not by a
 * stored picture. The fixture makes the font and a fresh frame before each test. A test calls
 * beginFrame again before each further drawing it measures, because changedBox, pixelAt and
 * inkRows look at one shared back buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/device.h"
#include "gfx/gfx_fixture.h"
#include "platform/backend.h"
#include "shell/records.h"

namespace {

constexpr uint32_t Ink = 0xFFFFFFFFu;

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        platform::setDirectoryOptions(std::string(GLOAMHALL_BUILD_DIR) + "/data", testing::TempDir());
        createTextFont();
        ASSERT_TRUE(textFont.created) << "the built glyph file is missing";
        beginFrame();
    }
    void TearDown() override
    {
        releaseGraphics();
        platform::setDirectoryOptions("", "");
    }
};

// Counts the rows of [top, bottom) with at least one pixel in [left, right) that is not opaque
// black. Leaving the row at its first such pixel makes it count once however much ink it has.
int inkRows(int top, int bottom, int left = 0, int right = BackBufferWidth)
{
    int rows = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixelAt(x, y) != 0xFF000000u) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(Text, CountZeroDrawsNothingAndMinusOneTheWholeLine)
{
    const TextRect rect{10, 10, 400, 60};
    drawText(u"Hello there", 0, rect, DT_WORDBREAK, Ink);
    EXPECT_EQ(changedBox(), Box{});

    drawText(u"Hello there", -1, rect, DT_WORDBREAK, Ink);
    // A copy, because the drawings that follow go into the same buffer.
    const std::vector<uint32_t> whole = gfxDevice.backBuffer;
    beginFrame();
    drawText(u"Hello there", 11, rect, DT_WORDBREAK, Ink);
    EXPECT_EQ(gfxDevice.backBuffer, whole);
    beginFrame();
    drawText(u"Hello there", 5, rect, DT_WORDBREAK, Ink);
    const Box prefix = changedBox();
    beginFrame();
    drawText(u"Hello there", -1, rect, DT_WORDBREAK, Ink);
    // The eleven characters must reach more than 20 pixels past the first five, from the same left
    // edge.
    EXPECT_GT(changedBox().right, prefix.right + 20);
    EXPECT_EQ(changedBox().left, prefix.left);
}

TEST_F(Text, WordBreakWrapsTheCharactersDrawnAndClipsToTheRectangle)
{
    const TextRect narrow{100, 100, 160, 135};  // room for one word, under two lines
    drawText(u"word word word", -1, narrow, DT_WORDBREAK, Ink);
    const Box box = changedBox();
    EXPECT_GE(box.left, narrow.left);
    EXPECT_LE(box.right, narrow.right);
    EXPECT_LE(box.bottom, narrow.bottom);
    EXPECT_GT(inkRows(120, 135), 5);  // the second line, cut at the bottom

    beginFrame();
    drawText(u"word word word", 4, narrow, DT_WORDBREAK, Ink);  // one word fits: one line
    EXPECT_EQ(inkRows(120, 135), 0);

    beginFrame();
    drawText(u"word word word", -1, narrow, 0, Ink);  // no wrapping: one line cut at the right
    EXPECT_EQ(inkRows(120, 135), 0);
    // Ink must come within 3 pixels of the right edge, here 157 to 160, which shows the line was
    // cut there and did not end early.
    EXPECT_GE(changedBox().right, narrow.right - 3);
    EXPECT_LE(changedBox().right, narrow.right);
}

TEST_F(Text, CentredBothWaysAndBlendedInItsColour)
{
    const TextRect rect{200, 200, 300, 260};
    drawText(u"50", -1, rect, DT_CENTER | DT_VCENTER | DT_WORDBREAK, 0xFFFF0000u);
    const Box box = changedBox();
    EXPECT_NEAR(box.left - rect.left, rect.right - box.right, 3);
    EXPECT_NEAR(box.top - rect.top, rect.bottom - box.bottom, 6);
    bool fullInk = false;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            EXPECT_EQ(pixelAt(x, y) & 0x0000FFFFu, 0u);  // red only, over black
            // Blended edges alone would give only darker reds, so at least one pixel must carry
            // the ink at full strength.
            fullInk = fullInk || pixelAt(x, y) == 0xFFFF0000u;
        }
    EXPECT_TRUE(fullInk);
}

}  // namespace
