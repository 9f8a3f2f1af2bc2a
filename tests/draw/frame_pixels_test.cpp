// Real frames through the rasteriser, to confirm that what the draw log says
// is what lands in the back buffer.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/draw_log.h"
#include "draw/map_fixture.h"
#include "draw/map_scene.h"
#include "gfx/device.h"
#include "gfx/sprite.h"
#include "records/game_state.h"
#include "shell/records.h"

namespace {

constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t Red = 0xFFFF0000;
constexpr uint32_t Blue = 0xFF0000FF;

const Texture* storePixels(int width, std::vector<uint32_t> pixels)
{
    // The height follows from the pixel count: two pixels at width 2 make one row. The width must
    // divide the count, because the division drops a remainder.
    const int height = static_cast<int>(pixels.size()) / width;
    return storeTexture(Texture{width, height, std::move(pixels)});
}

uint32_t pixelAt(int x, int y) { return gfxDevice.backBuffer[size_t(y) * BackBufferWidth + x]; }

class FramePixels : public MapSceneDraw {
protected:
    // Static, so that it converts to the plain function pointer recordDraws takes.
    static void drawFrame()
    {
        beginFrame();
        drawMapScene();
    }
};

TEST_F(FramePixels, FullFadeLeavesOnlyOpaqueBlack)
{
    // One bright texel serves for every picture, so any layer that showed through the fade would
    // leave a pixel that is not black.
    const Texture* bright = storePixels(1, {0xFFE0C080});
    gamemapBank.textures[1] = bright;
    girlwalkBank.textures[0] = bright;
    standBank.textures[0] = bright;
    standBank.textures[2] = bright;
    dialogBank.textures[0] = bright;
    dialogBank.textures[1] = bright;
    mapobjBank.textures[16] = bright;
    blackBank.textures[0] = storePixels(1, {Black});
    gameState.dialogueActive = 1;
    gameState.scriptLine = 0;
    gameState.typedChars = 12;
    gameState.catchCount = 1;
    gameState.catchIcons[0].alpha = 255;

    // The first frame is the control: without it, the check after the fade would also pass if
    // nothing had been drawn at all.
    drawFrame();
    const auto isBlack = [](uint32_t pixel) { return pixel == Black; };
    EXPECT_FALSE(std::all_of(gfxDevice.backBuffer.begin(), gfxDevice.backBuffer.end(), isBlack));

    gameState.fadeAlpha = 255;
    drawFrame();
    EXPECT_TRUE(std::all_of(gfxDevice.backBuffer.begin(), gfxDevice.backBuffer.end(), isBlack));
}

TEST_F(FramePixels, FacingLeftFlipsTheHeroine)
{
    // Left half red, right half blue; she spans columns 288 to 512.
    girlwalkBank.textures[3] = storePixels(2, {Red, Blue});
    playerState.picture = 3;
    for (uint8_t facingLeft : {0, 1}) {
        SCOPED_TRACE(int(facingLeft));
        playerState.facingLeft = facingLeft;
        const std::vector<Drawn> rows = rowsOf(recordDraws(drawFrame), "girlwalkBank");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].mirrored, facingLeft == 1);
        // Columns 295 and 505 lie just inside her edges at 287.5 and 512.5, on either side of her
        // middle at 400, so swapped colours prove the flip. Column 286 is just outside her, and no
        // background texture is stored here, so it must be black.
        EXPECT_EQ(pixelAt(295, 300), facingLeft ? Blue : Red);
        EXPECT_EQ(pixelAt(505, 300), facingLeft ? Red : Blue);
        EXPECT_EQ(pixelAt(286, 300), Black);
    }
}

}  // namespace
