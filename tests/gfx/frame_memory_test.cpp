// Frames that repeat the last frame's draws are neither cleared, drawn nor
// shown; every frame, skipped or not, must leave the pixels a full draw gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "gfx/device.h"
#include "gfx/frame_memory.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "input/input.h"
#include "platform/backend.h"
#include "shell/records.h"
#include "shell/scene.h"

namespace {

using Frame = std::function<void()>;

class FrameMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        createTextFont();
        std::vector<uint32_t> gradient(64 * 32);
        for (size_t i = 0; i < gradient.size(); ++i)
            gradient[i] = uint32_t(i * 2654435761u) | 0x40000000u;  // translucent, every texel different
        putTexture(titleBank, 0, 64, 32, gradient);
        putTexture(titleBank, 1, 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
        putTexture(mapobjBank, 1, 1, 1, {0x80FFE0A0u});  // the glow
    }
    void TearDown() override { releaseGraphics(); }

    static void run(const Frame& frame)
    {
        beginFrame();
        frame();
        endFrame();
    }

    // The pixels of the frame drawn in full, whatever the last frame was.
    static std::vector<uint32_t> fullDraw(const Frame& frame)
    {
        forgetLastFrame();
        run(frame);
        return gfxDevice.backBuffer;
    }
};

void quad(int slot, float left, float top, int alpha = 255, int mirror = 0)
{
    setQuadRect(titleBank, left, top, 200, 120);
    setQuadAlpha(titleBank, alpha);
    setQuadMirror(titleBank, mirror);
    drawQuad(titleBank, slot);
    setQuadMirror(titleBank, 0);
    setQuadAlpha(titleBank, 255);
}

void glow(float left)
{
    setQuadRect(mapobjBank, left, 100, 300, 200);
    drawQuadDestAlpha();
}

void text(int32_t count, uint32_t colour = 0xFFFFFFFFu)
{
    drawText(u"The hall is dark", count, TextRect{40, 300, 500, 360}, DT_WORDBREAK, colour);
}

void baseFrame()
{
    quad(1, 0, 0);
    quad(0, 100, 50, 200);
    glow(150);
    text(-1);
    quad(0, 300, 200);
}

TEST_F(FrameMemoryTest, EveryFrameAfterAnotherGivesTheFullDrawsPixels)
{
    struct Case {
        const char* name;
        Frame next;
        bool repeats;
    };
    const Case cases[] = {
        {"the same draws", baseFrame, true},
        {"first draw moved", [] { quad(1, 1, 0); quad(0, 100, 50, 200); glow(150); text(-1); quad(0, 300, 200); }, false},
        {"other alpha", [] { quad(1, 0, 0); quad(0, 100, 50, 201); glow(150); text(-1); quad(0, 300, 200); }, false},
        {"other picture", [] { quad(1, 0, 0); quad(1, 100, 50, 200); glow(150); text(-1); quad(0, 300, 200); }, false},
        {"mirrored", [] { quad(1, 0, 0); quad(0, 100, 50, 200, 1); glow(150); text(-1); quad(0, 300, 200); }, false},
        {"glow moved", [] { quad(1, 0, 0); quad(0, 100, 50, 200); glow(151); text(-1); quad(0, 300, 200); }, false},
        {"glow as a plain draw",
         [] { quad(1, 0, 0); quad(0, 100, 50, 200); setQuadRect(mapobjBank, 150, 100, 300, 200);
              drawQuad(mapobjBank, 1); text(-1); quad(0, 300, 200); }, false},
        {"fewer characters", [] { quad(1, 0, 0); quad(0, 100, 50, 200); glow(150); text(8); quad(0, 300, 200); }, false},
        {"other ink", [] { quad(1, 0, 0); quad(0, 100, 50, 200); glow(150); text(-1, 0xFFC0C0C0u); quad(0, 300, 200); }, false},
        {"last draw missing", [] { quad(1, 0, 0); quad(0, 100, 50, 200); glow(150); text(-1); }, false},
        {"one draw more", [] { baseFrame(); quad(1, 700, 400); }, false},
        {"order swapped", [] { quad(0, 100, 50, 200); quad(1, 0, 0); glow(150); text(-1); quad(0, 300, 200); }, false},
        {"nothing drawn", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> expected = fullDraw(c.next);
        fullDraw(baseFrame);
        const uint64_t repeatedBefore = frameMemory.repeatedFrames;
        run(c.next);
        EXPECT_EQ(gfxDevice.backBuffer, expected);
        EXPECT_EQ(frameMemory.repeatedFrames - repeatedBefore, c.repeats ? 1u : 0u);
        // And once more, now repeating the frame just drawn.
        run(c.next);
        EXPECT_EQ(gfxDevice.backBuffer, expected);
        EXPECT_EQ(frameMemory.repeatedFrames - repeatedBefore, c.repeats ? 2u : 1u);
    }
}

TEST_F(FrameMemoryTest, ARepeatedFrameStillCountsAsPresented)
{
    run(baseFrame);
    const int32_t before = gfxDevice.presentCount;
    run(baseFrame);
    EXPECT_EQ(frameMemory.repeatedFrames, 1u);
    EXPECT_EQ(gfxDevice.presentCount, before + 1);
}

// A picture over the whole buffer (titleBank slot 2, opaque) or a little less.
void cover(int slot, float width, float height, int alpha = 255)
{
    setQuadRect(titleBank, 0, 0, width, height);
    setQuadAlpha(titleBank, alpha);
    drawQuad(titleBank, slot);
    setQuadAlpha(titleBank, 255);
}

// A frame that departs from the last one is not cleared first when its first
// draw covers every pixel with an opaque picture; with anything less the
// clear's black must show through, and the last frame's pixels never.
TEST_F(FrameMemoryTest, OnlyAnOpaquePictureOverEverythingStandsInForTheClear)
{
    std::vector<uint32_t> pattern(16);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = 0xFF000000u | uint32_t(i * 0x0B1D37u);
    putTexture(titleBank, 2, 4, 4, pattern);
    const Frame last = [] { cover(1, 960, 540); text(-1); };  // no black pixel left
    const struct {
        const char* name;
        Frame next;
    } cases[] = {
        {"opaque over everything", [] { cover(2, 960, 540); quad(0, 100, 50, 200); }},
        {"the last frame's first draw, then another", [] { cover(1, 960, 540); quad(0, 100, 50); }},
        {"at alpha 254", [] { cover(2, 960, 540, 254); }},
        {"one column short", [] { cover(2, 958, 540); }},
        {"one row short", [] { cover(2, 960, 538); }},
        {"a translucent picture", [] { cover(0, 960, 540); }},
        {"text first", [] { text(-1); cover(2, 960, 540); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> expected = fullDraw(c.next);
        fullDraw(last);
        run(c.next);
        EXPECT_EQ(gfxDevice.backBuffer, expected);
    }
}

// A frame opened inside another (the loading frames inside the boot's tick)
// starts anew: the outer frame's draws so far are cleared as ever.
TEST_F(FrameMemoryTest, AFrameOpenedInsideAnotherStartsFromBlack)
{
    const Frame inner = [] { quad(1, 500, 300); };
    const std::vector<uint32_t> expected = fullDraw(inner);
    for (const Frame& last : {Frame(baseFrame), inner}) {
        fullDraw(last);
        beginFrame();
        quad(0, 0, 0);
        run(inner);
        EXPECT_EQ(gfxDevice.backBuffer, expected);
        endFrame();
        EXPECT_EQ(gfxDevice.backBuffer, expected);
    }
}

// Draws outside a frame, a new face and a reset each mean the back buffer no
// longer holds the last frame's draws alone: the next frame is drawn in full.
TEST_F(FrameMemoryTest, ChangesOutsideTheFramesDrawTheNextInFull)
{
    const std::vector<uint32_t> expected = fullDraw(baseFrame);
    const std::function<void()> disturbances[] = {
        [] { quad(1, 600, 300); },
        [] { createTextFont(); },
        [] { gfxDevice.backBuffer.assign(10, 0); },
    };
    for (const auto& disturb : disturbances) {
        fullDraw(baseFrame);
        disturb();
        const uint64_t repeatedBefore = frameMemory.repeatedFrames;
        run(baseFrame);
        EXPECT_EQ(frameMemory.repeatedFrames, repeatedBefore);
        EXPECT_EQ(gfxDevice.backBuffer, expected);
    }
}

// The frame of the draws logged, drawn in full from black.
std::vector<uint32_t> drawnInFull(const std::vector<DrawRecord>& draws)
{
    forgetLastFrame();
    beginFrame();
    for (const DrawRecord& draw : draws) {
        if (draw.text) {
            drawText(draw.drawnText.c_str(), -1, draw.rect, draw.format, draw.colour);
            continue;
        }
        SpriteBank& bank = const_cast<SpriteBank&>(*draw.bank);
        const std::array<QuadVertex, 4> kept = bank.quad;
        bank.quad = draw.quad;
        if (draw.destAlpha)
            drawQuadDestAlpha();
        else
            drawQuad(bank, draw.slot);
        bank.quad = kept;
    }
    endFrame();
    return gfxDevice.backBuffer;
}

// The game's own pictures from the boot to the first room: the title idle,
// its fades, the opening's typed lines and a walk. After every tick the back
// buffer is the full draw of that tick's draws.
TEST(FrameMemoryInPlay, EveryTickLeavesTheFullDrawOfItsDraws)
{
    resetAllRecords();
    const std::string save = ::testing::TempDir() + "frame-memory-save";
    platform::setDirectoryOptions(std::string(GLOAMHALL_BUILD_DIR) + "/data", save);
    initGraphics();
    struct Stretch {
        int ticks;
        std::vector<int> keys;
    };
    const Stretch script[] = {{200, {}}, {80, {}}, {1, {DIK_RETURN}}, {40, {}}, {1, {DIK_Z}}, {60, {}},
                              {1, {DIK_Z}}, {60, {}}, {1, {DIK_Z}}, {60, {}}, {1, {DIK_Z}}, {60, {}},
                              {1, {DIK_Z}}, {60, {}}, {120, {DIK_RIGHT}}, {30, {}}};
    int checked = 0;
    for (const Stretch& stretch : script) {
        uint8_t keys[256] = {};
        for (int key : stretch.keys)
            keys[key] = 0x80;
        for (int i = 0; i < stretch.ticks; ++i) {
            platform::headless::holdInput(keys, 0, 0, false);
            std::vector<DrawRecord> draws;
            drawLog = &draws;
            const int32_t presentsBefore = gfxDevice.presentCount;
            frameTick();
            drawLog = nullptr;
            if (gfxDevice.presentCount - presentsBefore != 1)
                continue;  // the loading tick's frames, one after another
            const std::vector<uint32_t> shown = gfxDevice.backBuffer;
            ASSERT_EQ(shown, drawnInFull(draws)) << "tick " << checked;
            ++checked;
        }
    }
    EXPECT_EQ(currentScene, SceneGame);
    EXPECT_NE(gamemapBank.textures[0], nullptr) << "the game's pictures did not load";
    // The title's wait and the pauses between lines repeat their frames.
    EXPECT_GT(frameMemory.repeatedFrames, 100u);
    releaseGraphics();
    shutdownSound();
    platform::setDirectoryOptions("", "");
}

}  // namespace
