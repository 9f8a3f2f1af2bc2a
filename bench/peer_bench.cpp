// The game's full-screen copy and alpha-128 quad beside the same work done by
// pixman and cairo, on the same 959 by 539 ARGB destination and 960 by 540
// opaque picture, and a memcpy of the back buffer as the yardstick.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "blend_path.h"
#include "gfx/device.h"
#include "gfx/raster.h"
#include "gfx/sprite.h"
#include "shell/records.h"

namespace {

// Measures two full-screen operations, an opaque copy and a blend at alpha 128, in three
// implementations. gameQuad, pixmanComposite and cairoPaint each take the operation as parameters
// and draw the same generated picture over and over; the two libraries draw onto a plain frame in
// a vector, the game onto its back buffer. Pictures, surfaces and quads are set up before the
// timed loop, so only the drawing is counted.
constexpr int PictureWidth = 960;
constexpr int PictureHeight = 540;

std::vector<uint32_t> opaquePicture()
{
    std::vector<uint32_t> pixels(size_t(PictureWidth) * PictureHeight);
    // Red steps by 13 a column and wraps at 256, green follows the row, blue stays 0x40: x 20, y 3
    // gives 260 & 0xFF = 4, so 0xFF040340.
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            pixels[size_t(y) * PictureWidth + x] = 0xFF000000u | uint32_t(x * 13 & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40;
    return pixels;
}

std::vector<uint32_t> frame() { return std::vector<uint32_t>(size_t(BackBufferWidth) * BackBufferHeight, 0xFF203040u); }

void BM_PeerMemcpy(benchmark::State& state)
{
    const std::vector<uint32_t> source = frame();
    std::vector<uint32_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * 4);
        // Makes the compiler treat the written pixels as read, so that it cannot drop the copy.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PeerMemcpy);

// The game's quad, drawn outside a frame so that every draw is drawn.
void gameQuad(benchmark::State& state, int32_t alpha)
{
    resetAllRecords();
    // Puts the draws below on the path GLOAMHALL_BLEND_PATH asked for, or on the fastest if it
    // asked for none.
    blendPath = benchBlendPath;
    blackBank.textures[0] = storeTexture(Texture{PictureWidth, PictureHeight, opaquePicture()});
    clearBackBuffer();
    // Centred on 480, 270, the quad spans 0 to 960 across and 0 to 540 down, which covers the back
    // buffer.
    setQuadCentred(blackBank, 480, 270, 960, 540);
    setQuadAlpha(blackBank, alpha);
    for (auto _ : state) {
        drawQuad(blackBank, 0);
        benchmark::ClobberMemory();
    }
    resetAllRecords();
}
void BM_GameOpaqueCopy(benchmark::State& state) { gameQuad(state, 255); }
void BM_GameAlpha128(benchmark::State& state) { gameQuad(state, 128); }
BENCHMARK(BM_GameOpaqueCopy);
BENCHMARK(BM_GameAlpha128);

// pixman: SRC for the copy, OVER through a solid mask of alpha 128.
void pixmanComposite(benchmark::State& state, pixman_op_t op, bool halfMask)
{
    // Both libraries expect colours multiplied by their alpha. These pixels all have alpha 0xFF,
    // where that changes nothing, so they need no conversion.
    std::vector<uint32_t> picture = opaquePicture(), target = frame();
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, PictureWidth, PictureHeight, picture.data(), PictureWidth * 4);
    pixman_image_t* destination =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, BackBufferWidth, BackBufferHeight, target.data(), BackBufferWidth * 4);
    // Channels have 16 bits here: 0x8080 is 128 * 257, exactly 128 of 255.
    const pixman_color_t half{0x8080, 0x8080, 0x8080, 0x8080};
    pixman_image_t* mask = halfMask ? pixman_image_create_solid_fill(&half) : nullptr;
    for (auto _ : state) {
        // The area is the back buffer's, so the picture's last column and row are left out and
        // nothing is scaled.
        pixman_image_composite32(op, source, mask, destination, 0, 0, 0, 0, 0, 0, BackBufferWidth, BackBufferHeight);
        benchmark::ClobberMemory();
    }
    if (mask != nullptr)
        pixman_image_unref(mask);
    // The images only borrow the vectors' memory, so they are released while the vectors still
    // exist.
    pixman_image_unref(destination);
    pixman_image_unref(source);
}
void BM_PixmanSrc(benchmark::State& state) { pixmanComposite(state, PIXMAN_OP_SRC, false); }
void BM_PixmanOverAlpha128(benchmark::State& state) { pixmanComposite(state, PIXMAN_OP_OVER, true); }
BENCHMARK(BM_PixmanSrc);
BENCHMARK(BM_PixmanOverAlpha128);

// cairo: SOURCE paint for the copy, OVER painted at alpha 0.5.
void cairoPaint(benchmark::State& state, cairo_operator_t op, double alpha)
{
    std::vector<uint32_t> picture = opaquePicture(), target = frame();
    cairo_surface_t* source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()),
                                                                  CAIRO_FORMAT_ARGB32, PictureWidth, PictureHeight,
                                                                  PictureWidth * 4);
    cairo_surface_t* destination = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, BackBufferWidth, BackBufferHeight,
        BackBufferWidth * 4);
    cairo_t* context = cairo_create(destination);
    cairo_set_operator(context, op);
    cairo_set_source_surface(context, source, 0, 0);
    for (auto _ : state) {
        // The copy takes the plain paint, so it is not charged for an alpha it does not use.
        if (alpha < 1.0)
            cairo_paint_with_alpha(context, alpha);
        else
            cairo_paint(context);
        // Completes any drawing still pending, so that each iteration pays for its own work.
        cairo_surface_flush(destination);
        benchmark::ClobberMemory();
    }
    cairo_destroy(context);
    cairo_surface_destroy(destination);
    cairo_surface_destroy(source);
}
void BM_CairoSource(benchmark::State& state) { cairoPaint(state, CAIRO_OPERATOR_SOURCE, 1.0); }
// 128 of 255 is about 0.502, the same alpha the game's quad gets.
void BM_CairoOverAlpha128(benchmark::State& state) { cairoPaint(state, CAIRO_OPERATOR_OVER, 128.0 / 255.0); }
BENCHMARK(BM_CairoSource);
BENCHMARK(BM_CairoOverAlpha128);

}  // namespace
