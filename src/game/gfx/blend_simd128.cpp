// The browser's row kernels: WebAssembly's 128-bit SIMD, four pixels at a
// time with each channel widened to a 16-bit lane, and the scalar reference's
// arithmetic lane by lane (a product of two bytes plus another stays below
// 65536), so they give its pixels.
#include "gfx/blend_kernels.h"

#ifdef __wasm_simd128__
#include <wasm_simd128.h>

#include "gfx/blend_scalar.h"

namespace {

// div255 on each 16-bit lane.
inline v128_t div255Lanes(v128_t n)
{
    const v128_t t = wasm_i16x8_add(n, wasm_i16x8_splat(128));
    return wasm_u16x8_shr(wasm_i16x8_add(t, wasm_u16x8_shr(t, 8)), 8);
}

// s * a + d * (255 - a), rounded, for two pixels' channels; a and 255 - a
// per lane.
inline v128_t blendLanes(v128_t s, v128_t d, v128_t a, v128_t inverse)
{
    return div255Lanes(wasm_i16x8_add(wasm_i16x8_mul(s, a), wasm_i16x8_mul(d, inverse)));
}

// Four pixels of an opaque source at the row's one alpha; the alpha channel
// blends a itself (aTop: a in each pixel's alpha byte).
inline v128_t blendFourOpaque(v128_t s, v128_t d, v128_t a, v128_t inverse, v128_t aTop)
{
    s = wasm_v128_bitselect(aTop, s, wasm_i32x4_splat(int32_t(0xFF000000u)));
    const v128_t low = blendLanes(wasm_u16x8_extend_low_u8x16(s), wasm_u16x8_extend_low_u8x16(d), a, inverse);
    const v128_t high = blendLanes(wasm_u16x8_extend_high_u8x16(s), wasm_u16x8_extend_high_u8x16(d), a, inverse);
    return wasm_u8x16_narrow_i16x8(low, high);
}

// Two pixels' lanes of a translucent source: each texel's alpha times the
// vertex alpha, spread over its pixel's lanes, and the alpha lane blends that.
inline v128_t blendHalfTranslucent(v128_t s, v128_t d, v128_t vertex)
{
    const v128_t a = div255Lanes(wasm_i16x8_mul(wasm_i16x8_shuffle(s, s, 3, 3, 3, 3, 7, 7, 7, 7), vertex));
    const v128_t inverse = wasm_i16x8_sub(wasm_i16x8_splat(255), a);
    return blendLanes(wasm_i16x8_shuffle(s, a, 0, 1, 2, 11, 4, 5, 6, 15), d, a, inverse);
}

inline v128_t blendFourTranslucent(v128_t s, v128_t d, v128_t vertex)
{
    const v128_t low = blendHalfTranslucent(wasm_u16x8_extend_low_u8x16(s), wasm_u16x8_extend_low_u8x16(d), vertex);
    const v128_t high = blendHalfTranslucent(wasm_u16x8_extend_high_u8x16(s), wasm_u16x8_extend_high_u8x16(d), vertex);
    return wasm_u8x16_narrow_i16x8(low, high);
}

// Eight pixels a turn, two independent groups: the engine schedules little
// of its own.
template <bool Opaque>
void blendRowWith(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha)
{
    const v128_t a = wasm_i16x8_splat(int16_t(vertexAlpha)), inverse = wasm_i16x8_splat(int16_t(255 - vertexAlpha));
    const v128_t aTop = wasm_i32x4_splat(int32_t(vertexAlpha << 24));
    const auto four = [&](v128_t s, v128_t d) {
        return Opaque ? blendFourOpaque(s, d, a, inverse, aTop) : blendFourTranslucent(s, d, a);
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const v128_t first = four(wasm_v128_load(src + i), wasm_v128_load(dst + i));
        const v128_t second = four(wasm_v128_load(src + i + 4), wasm_v128_load(dst + i + 4));
        wasm_v128_store(dst + i, first);
        wasm_v128_store(dst + i + 4, second);
    }
    for (; i + 4 <= count; i += 4)
        wasm_v128_store(dst + i, four(wasm_v128_load(src + i), wasm_v128_load(dst + i)));
    blendRowScalar(dst + i, src + i, count - i, vertexAlpha, Opaque);
}

}  // namespace

void blendRowSimd128(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaque)
{
    if (opaque)
        blendRowWith<true>(dst, src, count, vertexAlpha);
    else
        blendRowWith<false>(dst, src, count, vertexAlpha);
}

// With one source colour everything but the destination is worked out once:
// per channel s * a + 128 and 255 - a; each lane is then one multiply.
void blendSolidRowSimd128(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaque)
{
    const uint32_t a = opaque ? vertexAlpha : div255((colour >> 24) * vertexAlpha);
    const uint32_t s = (colour & 0x00FFFFFFu) | a << 24;
    int16_t terms[4];
    for (int channel = 0; channel < 4; ++channel)
        terms[channel] = int16_t(((s >> (8 * channel)) & 0xFF) * a + 128);
    const v128_t sourceTerm = wasm_i16x8_make(terms[0], terms[1], terms[2], terms[3], terms[0], terms[1], terms[2], terms[3]);
    const v128_t inverse = wasm_i16x8_splat(int16_t(255 - a));
    const auto blendHalf = [&](v128_t d) {
        const v128_t t = wasm_i16x8_add(sourceTerm, wasm_i16x8_mul(d, inverse));
        return wasm_u16x8_shr(wasm_i16x8_add(t, wasm_u16x8_shr(t, 8)), 8);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const v128_t d = wasm_v128_load(dst + i);
        wasm_v128_store(dst + i, wasm_u8x16_narrow_i16x8(blendHalf(wasm_u16x8_extend_low_u8x16(d)),
                                                         blendHalf(wasm_u16x8_extend_high_u8x16(d))));
    }
    blendSolidRowScalar(dst + i, colour, count - i, vertexAlpha, opaque);
}

// Sixteen pixels a turn: the C library's memcpy moves a row a word at a time.
void copyRowSimd128(uint32_t* dst, const uint32_t* src, int count)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const v128_t a = wasm_v128_load(src + i), b = wasm_v128_load(src + i + 4);
        const v128_t c = wasm_v128_load(src + i + 8), d = wasm_v128_load(src + i + 12);
        wasm_v128_store(dst + i, a);
        wasm_v128_store(dst + i + 4, b);
        wasm_v128_store(dst + i + 8, c);
        wasm_v128_store(dst + i + 12, d);
    }
    for (; i + 4 <= count; i += 4)
        wasm_v128_store(dst + i, wasm_v128_load(src + i));
    for (; i < count; ++i)
        dst[i] = src[i];
}

#endif
