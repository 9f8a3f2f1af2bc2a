// The software device's costs: one run measures a copy of the back buffer
// against the quads and the dialogue frame the game draws most.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "blend_path.h"
#include "gfx/device.h"
#include "gfx/raster.h"
#include "gfx/sprite.h"
#include "shell/records.h"

namespace {

// A picture with some texture and, when translucent, varied alpha.
const Texture* makeTexture(int width, int height, bool translucent)
{
    Texture texture{width, height, std::vector<uint32_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The varied alpha wraps at 256: x 40, y 10 gives 280 + 30 = 310, which becomes 54. An
            // opaque picture has 255 throughout.
            const uint32_t alpha = translucent ? uint32_t((x * 7 + y * 3) & 0xFF) : 0xFFu;
            texture.pixels[size_t(y) * width + x] = alpha << 24 | uint32_t(x * 13 & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40;
        }
    return storeTexture(std::move(texture));
}

// Called before the timed loop by each benchmark here that draws, so that none depends on the
// textures or quads of the one before.
void setUpScene()
{
    resetAllRecords();
    // Without this the draws would not be held to the path that GLOAMHALL_BLEND_PATH names.
    blendPath = benchBlendPath;
    createTextFont();
    gamemapBank.textures[1] = makeTexture(1960, 540, false);
    standBank.textures[0] = makeTexture(320, 540, true);
    standBank.textures[2] = makeTexture(320, 540, true);
    dialogBank.textures[0] = makeTexture(960, 100, true);
    dialogBank.textures[1] = makeTexture(70, 45, true);
    blackBank.textures[0] = makeTexture(960, 540, false);
    girlwalkBank.textures[0] = makeTexture(225, 375, true);
    mapobjBank.textures[1] = makeTexture(300, 300, true);
    // Drawn outside a frame: every draw is drawn, none is held back as a
    // repeat of the frame before.
    clearBackBuffer();
}

// The caller sets the quad's place, alpha and mirroring first. They stay the same through the
// loop, so the draw alone is timed.
void drawRepeatedly(benchmark::State& state, SpriteBank& bank, int32_t slot)
{
    for (auto _ : state) {
        drawQuad(bank, slot);
        benchmark::ClobberMemory();
    }
}

void BM_BackBufferMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> source(size_t(BackBufferWidth) * BackBufferHeight, 0xFF203040u);
    std::vector<uint32_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * 4);
        // Lets the target's address escape, so that the ClobberMemory after it covers the copied
        // pixels.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackBufferMemcpy);

void BM_FullScreenOpaqueQuad(benchmark::State& state)
{
    setUpScene();
    setQuadCentred(blackBank, 480, 270, 960, 540);
    drawRepeatedly(state, blackBank, 0);
}
BENCHMARK(BM_FullScreenOpaqueQuad);

void BM_FullScreenQuadAlpha128(benchmark::State& state)
{
    setUpScene();
    setQuadCentred(blackBank, 480, 270, 960, 540);
    setQuadAlpha(blackBank, 128);
    drawRepeatedly(state, blackBank, 0);
}
BENCHMARK(BM_FullScreenQuadAlpha128);

void BM_MirroredHeroineQuad(benchmark::State& state)
{
    setUpScene();
    // Centred on row 375 and 375 rows high, the quad ends near row 562, so its lowest rows fall
    // below the back buffer.
    setQuadCentred(girlwalkBank, 400, 375, 225, 375);
    setQuadMirror(girlwalkBank, 1);
    drawRepeatedly(state, girlwalkBank, 0);
}
BENCHMARK(BM_MirroredHeroineQuad);

void BM_GlowDestAlpha(benchmark::State& state)
{
    setUpScene();
    setQuadCentred(mapobjBank, 480, 300, 300, 300);
    setQuadAlpha(mapobjBank, 180);
    for (auto _ : state) {
        // Takes no bank or slot, so the place and alpha are set on mapobjBank beforehand.
        drawQuadDestAlpha();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GlowDestAlpha);

// Background, two portraits, box, name plate, a line of text and a fade.
void BM_DialogueFrame(benchmark::State& state)
{
    setUpScene();
    const char16_t* line = u"The lamps went out one by one, and the hall grew very quiet around me.";
    for (auto _ : state) {
        // This case draws inside a frame, unlike the single quads above.
        beginFrame();
        // Spans -300 to 1660, so the map covers the full width and is cut off on both sides.
        setQuadRect(gamemapBank, -300, 0, 1960, 540);
        drawQuad(gamemapBank, 1);
        setQuadRect(standBank, 40, 0, 320, 540);
        drawQuad(standBank, 0);
        setQuadRect(standBank, 600, 0, 320, 540);
        drawQuad(standBank, 2);
        setQuadRect(dialogBank, 0, 440, 960, 100);
        setQuadAlpha(dialogBank, 220);
        drawQuad(dialogBank, 0);
        // The alpha belongs to the bank and not to one draw: without this line the name plate
        // would be drawn at 220 too.
        setQuadAlpha(dialogBank, 255);
        setQuadRect(dialogBank, 10, 465, 70, 45);
        drawQuad(dialogBank, 1);
        drawText(line, -1, TextRect{100, 460, 900, 530}, DT_WORDBREAK, 0xFFFFFFFFu);
        // Comes after the text, since the fade has to lie over everything drawn before it.
        setQuadCentred(blackBank, 480, 270, 960, 540);
        setQuadAlpha(blackBank, 100);
        drawQuad(blackBank, 0);
        setQuadAlpha(blackBank, 255);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DialogueFrame);

}  // namespace
