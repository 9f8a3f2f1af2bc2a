#include "gfx/blend_scalar.h"

namespace {

// Lane-wise a * b / 255 rounded, for two byte lanes at bits 0 and 16.
inline uint32_t div255Lanes(uint32_t lanes)
{
    lanes += 0x00800080u;
    return ((lanes + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Two channels per multiply; each lane's sum stays below 65536, and the
// rounding is div255's.
inline uint32_t blendPixel(uint32_t source, uint32_t target, uint32_t vertexAlpha, bool opaqueSource)
{
    const uint32_t a = opaqueSource ? vertexAlpha : div255((source >> 24) * vertexAlpha);
    const uint32_t s = (source & 0x00FFFFFFu) | a << 24;  // the alpha channel blends the modulated alpha
    const uint32_t ia = 255 - a;
    const uint32_t rb = div255Lanes((s & 0x00FF00FFu) * a + (target & 0x00FF00FFu) * ia);
    const uint32_t ag = div255Lanes(((s >> 8) & 0x00FF00FFu) * a + ((target >> 8) & 0x00FF00FFu) * ia);
    return rb | ag << 8;
}

}  // namespace

void blendRowScalar(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaqueSource)
{
    for (int i = 0; i < count; ++i)
        dst[i] = blendPixel(src[i], dst[i], vertexAlpha, opaqueSource);
}

void blendSolidRowScalar(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaqueSource)
{
    for (int i = 0; i < count; ++i)
        dst[i] = blendPixel(colour, dst[i], vertexAlpha, opaqueSource);
}

void blendRowDestAlphaScalar(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t a = div255((src[i] >> 24) * vertexAlpha);
        const uint32_t s = (src[i] & 0x00FFFFFFu) | a << 24;  // the alpha channel blends the modulated alpha
        const uint32_t d = dst[i];
        const uint32_t da = d >> 24;
        uint32_t rb = div255Lanes((s & 0x00FF00FFu) * a) + div255Lanes((d & 0x00FF00FFu) * da);
        uint32_t ag = div255Lanes(((s >> 8) & 0x00FF00FFu) * a) + div255Lanes(((d >> 8) & 0x00FF00FFu) * da);
        rb = (rb | ((rb >> 8) & 0x00010001u) * 0xFF) & 0x00FF00FFu;
        ag = (ag | ((ag >> 8) & 0x00010001u) * 0xFF) & 0x00FF00FFu;
        dst[i] = rb | ag << 8;
    }
}
