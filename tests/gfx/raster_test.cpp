/*
 * Draws small textured quads into gfxDevice.backBuffer and checks exact pixels against values
 * worked out by hand. The usual path is putTexture to fill a bank's slot, a setQuad call to place
 * that bank's quad, drawQuad to rasterise it, then pixelAt or changedBox to read the result.
 * Position, alpha and mirroring live in the bank's quad and last from one draw to the next, so
 * later steps of a test build on earlier ones. Banks and device are shared globals, which is why
 * the setup resets them and begins a frame before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gfx/device.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "shell/records.h"

namespace {

constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu, White = 0xFFFFFFFFu;

class Raster : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        beginFrame();
    }
};

TEST_F(Raster, FullScreenQuadCoversTheBackBufferExactly)
{
    putTexture(blackBank, 0, 1, 1, {White});
    setQuadCentred(blackBank, 480, 270, 960, 540);
    drawQuad(blackBank, 0);
    // The next test expects this same quad to cover a box ending at 959, 539, so both tests hold
    // only with a back buffer of that size.
    EXPECT_EQ(changedBox(), (Box{0, 0, BackBufferWidth, BackBufferHeight}));
    EXPECT_EQ(std::count(gfxDevice.backBuffer.begin(), gfxDevice.backBuffer.end(), White),
              BackBufferWidth * BackBufferHeight);
}

TEST_F(Raster, CentredQuadsFollowTheEvenOddRule)
{
    // The quad's centre and size, the corner positions they must give, and the box of pixels
    // drawn, whose right and bottom are exclusive.
    struct Case {
        float cx, cy, w, h;
        float left, top, right, bottom;
        Box covered;
    };
    // An even size loses a pixel: width 4 about 10 runs from 8 to 11 and covers 8, 9, 10. An odd
    // size keeps its full extent: width 5 about 200 runs from 197.5 to 202.5 and covers 198 to
    // 202.
    const Case cases[] = {
        {480, 270, 960, 540, 0, 0, 959, 539, {0, 0, 959, 539}},
        {10, 10, 4, 4, 8, 8, 11, 11, {8, 8, 11, 11}},
        {200, 100, 5, 3, 197.5f, 98.5f, 202.5f, 101.5f, {198, 99, 203, 102}},
        {50, 50, -3, -3, 51.5f, 51.5f, 48.5f, 48.5f, {49, 49, 52, 52}},  // negative odd counts as odd
    };
    putTexture(mapobjBank, 0, 1, 1, {White});
    for (const Case& c : cases) {
        // A new frame for each case, so that changedBox does not take in the quad drawn before.
        beginFrame();
        setQuadCentred(mapobjBank, c.cx, c.cy, c.w, c.h);
        // Corners are stored top left, top right, bottom left, bottom right.
        const auto& q = mapobjBank.quad;
        EXPECT_EQ(q[0].x, c.left);
        EXPECT_EQ(q[0].y, c.top);
        EXPECT_EQ(q[3].x, c.right);
        EXPECT_EQ(q[3].y, c.bottom);
        EXPECT_EQ(q[1].x, c.right);
        EXPECT_EQ(q[1].y, c.top);
        EXPECT_EQ(q[2].x, c.left);
        EXPECT_EQ(q[2].y, c.bottom);
        drawQuad(mapobjBank, 0);
        EXPECT_EQ(changedBox(), c.covered) << "size " << c.w << "x" << c.h;
    }
}

TEST_F(Raster, RectQuadEndsOnePixelShortAndKeepsColourAndCoordinates)
{
    // Alpha and mirroring are set before the rectangle, so the last two checks show that placing
    // the quad leaves them alone: 77 is 4D, and a mirrored first corner has u = -1 instead of 0.
    setQuadAlpha(cgBank, 77);
    setQuadMirror(cgBank, 1);
    setQuadRect(cgBank, 16777216.0f, 3.0f, 3.0f, 540.0f);
    // Formed in double: 2^24 + 3 - 1 rounds to 2^24 + 2, not 2^24 + 4 or 2^24.
    EXPECT_EQ(cgBank.quad[1].x, 16777218.0f);
    EXPECT_EQ(cgBank.quad[2].y, 542.0f);
    EXPECT_EQ(cgBank.quad[3].diffuse, 0x4DFFFFFFu);
    EXPECT_EQ(cgBank.quad[0].u, -1.0f);
}

TEST_F(Raster, MirrorModeOneFlipsAndOtherModesChangeNothing)
{
    putTexture(girlwalkBank, 0, 3, 1, {Red, Green, Blue});
    // A width of 4 covers three pixels, 10 to 12, one for each texel.
    setQuadRect(girlwalkBank, 10, 10, 4, 2);
    drawQuad(girlwalkBank, 0);
    EXPECT_EQ(pixelAt(10, 10), Red);
    EXPECT_EQ(pixelAt(12, 10), Blue);

    setQuadMirror(girlwalkBank, 1);
    const auto mirrored = girlwalkBank.quad;
    setQuadMirror(girlwalkBank, 2);
    setQuadMirror(girlwalkBank, -1);
    // Compares the whole quad, so modes 2 and -1 may not touch position or colour either. Mode 0
    // does act: it restores the resting coordinates checked below.
    EXPECT_EQ(std::memcmp(&mirrored, &girlwalkBank.quad, sizeof mirrored), 0);
    setQuadRect(girlwalkBank, 10, 20, 4, 2);
    drawQuad(girlwalkBank, 0);
    EXPECT_EQ(pixelAt(10, 20), Blue);
    EXPECT_EQ(pixelAt(11, 20), Green);
    EXPECT_EQ(pixelAt(12, 20), Red);

    setQuadMirror(girlwalkBank, 0);
    const float restU[4] = {0, 1, 0, 1}, restV[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(girlwalkBank.quad[i].u, restU[i]);
        EXPECT_EQ(girlwalkBank.quad[i].v, restV[i]);
    }
}

TEST_F(Raster, AlphaUsesTheLowEightBitsAndBlendsAllFourChannels)
{
    putTexture(blackBank, 0, 1, 1, {Red});
    setQuadRect(blackBank, 0, 0, 3, 3);
    // 256 has its low eight bits clear, so the quad becomes fully transparent and the draw leaves
    // no trace.
    setQuadAlpha(blackBank, 256);
    EXPECT_EQ(blackBank.quad[0].diffuse, 0x00FFFFFFu);
    drawQuad(blackBank, 0);
    EXPECT_EQ(changedBox(), Box{});

    setQuadAlpha(blackBank, 128);
    drawQuad(blackBank, 0);
    // red 255*128/255 = 128; alpha 128*128/255 + 255*127/255 = 191.
    EXPECT_EQ(pixelAt(0, 0), 0xBF800000u);
    setQuadAlpha(blackBank, 255);
    EXPECT_EQ(blackBank.quad[2].diffuse, White);
}

TEST_F(Raster, TexelAlphaTimesVertexAlpha)
{
    putTexture(standBank, 0, 2, 1, {0x00FFFFFFu, 0x80FFFFFFu});  // clear, half-transparent white
    setQuadRect(standBank, 0, 0, 3, 2);
    setQuadAlpha(standBank, 128);
    drawQuad(standBank, 0);
    EXPECT_EQ(pixelAt(0, 0), 0xFF000000u);
    // srcA = 128*128/255 = 64; colour 255*64/255 = 64; alpha 64*64/255 + 255*191/255 = 207.
    EXPECT_EQ(pixelAt(1, 0), 0xCF404040u);
}

TEST_F(Raster, OneNegativeSizeIsCulledBothNegativeTurnHalfAround)
{
    putTexture(mapobjBank, 0, 2, 1, {Red, Blue});
    // The sign of one size reverses the winding, and neither quad may leave a pixel.
    for (auto [w, h] : {std::pair{-3.0f, 2.0f}, std::pair{3.0f, -2.0f}}) {
        setQuadRect(mapobjBank, 20, 20, w, h);
        drawQuad(mapobjBank, 0);
    }
    EXPECT_EQ(changedBox(), Box{});

    // From (3, 3) back to (0, 0): the picture's left edge is on the right.
    setQuadRect(mapobjBank, 3, 3, -2, -2);
    drawQuad(mapobjBank, 0);
    EXPECT_EQ(changedBox(), (Box{0, 0, 3, 3}));
    EXPECT_EQ(pixelAt(0, 1), Blue);
    EXPECT_EQ(pixelAt(2, 1), Red);
}

TEST_F(Raster, DestAlphaDrawAddsTheGlowWeightedByTheBackBufferAlpha)
{
    putTexture(mapobjBank, 1, 1, 1, {0xFF604020u});
    // Written straight into the first three pixels of the top row, to give the blend known
    // destinations.
    gfxDevice.backBuffer[0] = 0x80204060u;  // destination alpha 128
    gfxDevice.backBuffer[1] = 0x00FFFFFFu;  // destination alpha 0: the glow alone
    gfxDevice.backBuffer[2] = 0xFFC0C0C0u;  // saturates
    setQuadRect(mapobjBank, 0, 0, 4, 2);
    drawQuadDestAlpha();
    EXPECT_EQ(pixelAt(0, 0), 0xFF706050u);  // 0x60 + 0x20*128/255, 0x40 + 0x40/2, 0x20 + 0x60/2; alpha 255 + 64
    EXPECT_EQ(pixelAt(1, 0), 0xFF604020u);
    EXPECT_EQ(pixelAt(2, 0), 0xFFFFFFE0u);
    EXPECT_EQ(gfxDevice.destBlend, BlendInvSrcAlpha);

    // The ordinary blend is back for the next draw.
    putTexture(mapobjBank, 2, 1, 1, {0x80FFFFFFu});
    drawQuad(mapobjBank, 2);
    // Over FF604020, red is 128 + 96 * 127 / 255 = 176, B0, which shows that the source alpha
    // weighs the colours again.
    EXPECT_EQ(pixelAt(1, 0), 0xBFB0A090u);
}

TEST_F(Raster, EmptyOrOutOfRangeSlotDrawsNothingButIsLogged)
{
    std::vector<DrawRecord> log;
    drawLog = &log;
    setQuadCentred(titleBank, 480, 270, 960, 540);
    for (int slot : {0, 6, 129, 130, -1})
        drawQuad(titleBank, slot);
    drawQuadDestAlpha();
    // The log is a local vector, so the global pointer must be cleared before the test returns.
    drawLog = nullptr;
    EXPECT_EQ(changedBox(), Box{});
    // Five slots and the one destination-alpha draw, in call order, so index 1 is slot 6 and index
    // 5 the last draw.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1].slot, 6);
    EXPECT_EQ(log[1].bank, &titleBank);
    EXPECT_EQ(log[1].quad[3].x, 959.0f);
    EXPECT_TRUE(log[5].destAlpha);
    EXPECT_EQ(log[5].bank, &mapobjBank);
}

TEST_F(Raster, FramesClearToOpaqueBlackAndCountPresents)
{
    putTexture(blackBank, 0, 1, 1, {White});
    setQuadRect(blackBank, 0, 0, 10, 10);
    drawQuad(blackBank, 0);
    endFrame();
    // The clear may wait for the frame's first draw; a frame without one
    // still ends all black.
    beginFrame();
    endFrame();
    EXPECT_EQ(changedBox(), Box{});
    EXPECT_EQ(gfxDevice.presentCount, 2);
}

TEST_F(Raster, TextureIsSampledByNearestTexelAtPixelCentres)
{
    std::vector<uint32_t> columns(960);
    // Each texel holds its own column number. Numbers go up to 959 and spill into the green byte,
    // hence the 16-bit mask below.
    for (uint32_t i = 0; i < 960; ++i)
        columns[i] = 0xFF000000u | i;
    putTexture(gamemapBank, 0, 960, 1, columns);
    setQuadCentred(gamemapBank, 480, 270, 960, 540);
    drawQuad(gamemapBank, 0);
    // 959 pixels spread over 960 texels: texel floor(x * 960 / 959).
    for (int x : {0, 1, 479, 480, 957, 958})
        EXPECT_EQ(pixelAt(x, 100) & 0xFFFFu, uint32_t(int64_t{x} * 960 / 959)) << x;
}

}  // namespace
