/*
 * Scales the colour of every visible pixel in a cairo image surface by a row factor and a column
 * factor, then adds noise hashed from the seed and the pixel's position. Nothing is kept between
 * calls, so equal surfaces and settings give equal bytes. Colour is held at or below alpha, as
 * premultiplied pixels require.
 */
#include "finish.h"

#include <algorithm>
#include <cmath>

uint32_t hashNoise(uint32_t seed, uint32_t x, uint32_t y)
{
    // While x and y stay below 2^20 they fill separate bits, so (1, 2) and (2, 1) start from
    // different values.
    uint64_t z = (uint64_t(seed) << 40) ^ (uint64_t(x) << 20) ^ uint64_t(y);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t(z ^ (z >> 31));
}

// Darkening factor for one axis: 1 in the middle, 1 - strength at the edge
// (strength towards 0, farStrength towards 1).
static double edgeFactor(double t, double strength, double farStrength)
{
    if (t > 0.5)
        strength = farStrength;
    // t = 0.25 gives d = 0.5 and s = 0.5, so a strength of 0.4 yields 0.9.
    double d = std::abs(t * 2.0 - 1.0);
    double s = d * d * (3.0 - 2.0 * d);
    return 1.0 - strength * s * s;
}

static uint8_t clampByte(double v, double limit)
{
    return uint8_t(std::clamp(v, 0.0, limit));
}

void applyFinish(cairo_surface_t* surface, const Finish& finish)
{
    // Pending cairo drawing must land before the bytes are read; mark_dirty at the end announces
    // the direct writes.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        double fy = edgeFactor((y + 0.5) / height, finish.vignetteY, finish.vignetteBottom);
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            double alpha = p >> 24;
            if (alpha == 0)
                continue;
            double shade = fy * edgeFactor((x + 0.5) / width, finish.vignetteX, finish.vignetteX);
            double grain = 0.0;
            if (finish.grain > 0) {
                // A grain of 3 gives spread 7 and offsets from -3 to 3, scaled by alpha below.
                int spread = finish.grain * 2 + 1;
                grain = double(int(hashNoise(finish.seed, x, y) % spread) - finish.grain) * alpha / 255.0;
            }
            double r = ((p >> 16) & 0xFF) * shade + grain;
            double g = ((p >> 8) & 0xFF) * shade + grain;
            double b = (p & 0xFF) * shade + grain;
            row[x] = (p & 0xFF000000u) | uint32_t(clampByte(r, alpha)) << 16 |
                     uint32_t(clampByte(g, alpha)) << 8 | clampByte(b, alpha);
        }
    }
    cairo_surface_mark_dirty(surface);
}
