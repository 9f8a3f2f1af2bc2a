// The AVX2 row kernels: eight pixels at a time, giving the scalar reference's
// pixels (blend.cpp). The stores between a row's ends are aligned to 32 bytes,
// the ends unaligned and overlapping them.
#include "gfx/blend_kernels.h"

#include "gfx/blend_scalar.h"

#ifdef __x86_64__
#include <immintrin.h>

#include <cstring>

#define BLEND_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace {

BLEND_AVX2 __m256i load(const uint32_t* src) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)); }

BLEND_AVX2 void store(uint32_t* dst, __m256i pixels) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), pixels); }

BLEND_AVX2 void storeAligned(uint32_t* dst, __m256i pixels)
{
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst), pixels);
}

// (t * 257) >> 16 equals div255's (t + (t >> 8)) >> 8 for every t below
// 65536, t being n + 128.
BLEND_AVX2 __m256i div255Rounded(__m256i t) { return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)); }

BLEND_AVX2 __m256i div255Words(__m256i n) { return div255Rounded(_mm256_add_epi16(n, _mm256_set1_epi16(128))); }

// A 16-bit word in the low bits of each pixel's lane, spread over its four
// channel words: low for the pixels the low unpack takes, high for the others.
BLEND_AVX2 void spreadPerPixel(__m256i word, __m256i& low, __m256i& high)
{
    const __m256i twice = _mm256_or_si256(word, _mm256_slli_epi32(word, 16));
    low = _mm256_unpacklo_epi32(twice, twice);
    high = _mm256_unpackhi_epi32(twice, twice);
}

// Per channel s * a + d * (255 - a) in one multiply-add of byte pairs, the
// weights being the bytes a, 255 - a of each channel's word. Both colour bytes
// are taken less 128 to be signed (the caller flips s's; the alpha byte it
// gives is a - 128, as the alpha channel blends a itself), which takes
// 128 * 255 off the sum and keeps it within 16 bits; adding 32768 gives it
// back with div255's 128. The unpacks and the pack work inside each 128-bit
// half, so the pixels come back in their order.
BLEND_AVX2 __m256i blendFlipped(__m256i flippedSource, __m256i d, __m256i weightsLow, __m256i weightsHigh)
{
    d = _mm256_xor_si256(d, _mm256_set1_epi8(char(0x80)));
    const __m256i low = _mm256_maddubs_epi16(weightsLow, _mm256_unpacklo_epi8(flippedSource, d));
    const __m256i high = _mm256_maddubs_epi16(weightsHigh, _mm256_unpackhi_epi8(flippedSource, d));
    const __m256i half = _mm256_set1_epi16(int16_t(0x8000));
    return _mm256_packus_epi16(div255Rounded(_mm256_add_epi16(low, half)), div255Rounded(_mm256_add_epi16(high, half)));
}

// What one row's blend needs besides the pixels.
struct RowBlend {
    __m256i vertex;     // the vertex alpha in each pixel's lane
    __m256i weights;    // the bytes a, 255 - a in every word (opaque source)
    __m256i sourceTop;  // the colour bytes' 0x80 and the alpha byte a - 128 (opaque source)
};

// An opaque source at the row's one alpha a.
BLEND_AVX2 __m256i blendEightOpaque(__m256i s, __m256i d, const RowBlend& blend)
{
    const __m256i flipped = _mm256_xor_si256(_mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF)), blend.sourceTop);
    return blendFlipped(flipped, d, blend.weights, blend.weights);
}

// Each texel's alpha times the vertex alpha, a per pixel: the weights follow
// each pixel, and its alpha byte becomes a - 128.
BLEND_AVX2 __m256i blendEightTranslucent(__m256i s, __m256i d, const RowBlend& blend)
{
    const __m256i alpha = div255Words(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), blend.vertex));
    const __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), alpha);
    __m256i weightsLow, weightsHigh;
    spreadPerPixel(_mm256_or_si256(alpha, _mm256_slli_epi32(inverse, 8)), weightsLow, weightsHigh);
    const __m256i top = _mm256_slli_epi32(_mm256_xor_si256(alpha, _mm256_set1_epi32(0x80)), 24);
    const __m256i flipped = _mm256_xor_si256(_mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF)),
                                             _mm256_or_si256(top, _mm256_set1_epi32(0x00808080)));
    return blendFlipped(flipped, d, weightsLow, weightsHigh);
}

// The source with its alpha made texel alpha times vertex alpha; alpha holds
// it in the low byte of each pixel.
BLEND_AVX2 __m256i modulatedSource(__m256i s, __m256i vertex, __m256i& alpha)
{
    alpha = div255Words(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), vertex));
    return _mm256_or_si256(_mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF)), _mm256_slli_epi32(alpha, 24));
}

// src * srcA + dst * dstA with each channel widened to 16 bits; the sums are
// at most 510 and the pack saturates them at 255.
BLEND_AVX2 __m256i blendEightDestAlpha(__m256i s, __m256i d, __m256i vertex)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i alpha, aLow, aHigh, daLow, daHigh;
    s = modulatedSource(s, vertex, alpha);
    spreadPerPixel(alpha, aLow, aHigh);
    spreadPerPixel(_mm256_srli_epi32(d, 24), daLow, daHigh);
    const __m256i low = _mm256_add_epi16(div255Words(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), aLow)),
                                         div255Words(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), daLow)));
    const __m256i high = _mm256_add_epi16(div255Words(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), aHigh)),
                                          div255Words(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), daHigh)));
    return _mm256_packus_epi16(low, high);
}

BLEND_AVX2 __m256i blendSolidWords(__m256i sourceTerm, __m256i d, __m256i inverse)
{
    return div255Rounded(_mm256_add_epi16(sourceTerm, _mm256_mullo_epi16(d, inverse)));
}

template <bool Opaque>
BLEND_AVX2 __m256i blendAt(const uint32_t* dst, const uint32_t* src, int i, const RowBlend& blend)
{
    const __m256i s = load(src + i), d = load(dst + i);
    return Opaque ? blendEightOpaque(s, d, blend) : blendEightTranslucent(s, d, blend);
}

// Pixels before dst reaches a 32-byte boundary (dst is 4-byte aligned).
inline int pixelsToBoundary(const uint32_t* dst) { return int((32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31) / 4; }

// Rows under sixteen pixels: whole groups, then the last few through a
// padded copy, which is cheaper than blending them one by one.
template <bool Opaque>
BLEND_AVX2 void blendShortRow(uint32_t* dst, const uint32_t* src, int count, const RowBlend& blend)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
        store(dst + i, blendAt<Opaque>(dst, src, i, blend));
    if (i == count)
        return;
    uint32_t lastSource[8] = {}, lastTarget[8] = {};
    const size_t bytes = size_t(count - i) * 4;
    std::memcpy(lastSource, src + i, bytes);
    std::memcpy(lastTarget, dst + i, bytes);
    store(lastTarget, blendAt<Opaque>(lastTarget, lastSource, 0, blend));
    std::memcpy(dst + i, lastTarget, bytes);
}

// Rows of sixteen pixels or more: the first and the last eight unaligned,
// overlapping the aligned groups between them. Every group blends the
// destination as it was: the first is stored once the aligned group it
// overlaps has been read, the last is read before the aligned group it
// overlaps is stored.
template <bool Opaque>
BLEND_AVX2 void blendLongRow(uint32_t* dst, const uint32_t* src, int count, const RowBlend& blend)
{
    const __m256i first = blendAt<Opaque>(dst, src, 0, blend);
    int i = pixelsToBoundary(dst);
    __m256i pending = blendAt<Opaque>(dst, src, i, blend);
    store(dst, first);
    for (i += 8; i + 8 <= count; i += 8) {
        const __m256i next = blendAt<Opaque>(dst, src, i, blend);
        storeAligned(dst + i - 8, pending);
        pending = next;
    }
    const __m256i last = blendAt<Opaque>(dst, src, count - 8, blend);
    storeAligned(dst + i - 8, pending);
    store(dst + count - 8, last);
}

template <bool Opaque>
BLEND_AVX2 void blendRowWith(uint32_t* dst, const uint32_t* src, int count, const RowBlend& blend)
{
    if (count < 16)
        blendShortRow<Opaque>(dst, src, count, blend);
    else
        blendLongRow<Opaque>(dst, src, count, blend);
}

}  // namespace

__attribute__((target("avx2"))) void blendRowAvx2(uint32_t* dst, const uint32_t* src, int count,
                                                  uint32_t vertexAlpha, bool opaque)
{
    const uint32_t a = vertexAlpha;
    const RowBlend blend{_mm256_set1_epi32(int(a)), _mm256_set1_epi16(int16_t(a | (255 - a) << 8)),
                         _mm256_set1_epi32(int(((a ^ 0x80u) << 24) | 0x00808080u))};
    if (opaque)
        blendRowWith<true>(dst, src, count, blend);
    else
        blendRowWith<false>(dst, src, count, blend);
}

// Rows of eight pixels or more: the first and the last eight unaligned
// (overlapping the middle), the middle with stores aligned to 32 bytes, two
// groups a turn. glibc's memcpy of a row this long runs no faster than the
// loop and costs a call and its size checks per row.
__attribute__((target("avx2"))) void copyRowAvx2(uint32_t* dst, const uint32_t* src, int count)
{
    if (count < 8) {
        for (int i = 0; i < count; ++i)
            dst[i] = src[i];
        return;
    }
    store(dst, load(src));
    int i = pixelsToBoundary(dst);
    for (; i + 32 <= count; i += 32) {
        const __m256i a = load(src + i), b = load(src + i + 8), c = load(src + i + 16), d = load(src + i + 24);
        storeAligned(dst + i, a);
        storeAligned(dst + i + 8, b);
        storeAligned(dst + i + 16, c);
        storeAligned(dst + i + 24, d);
    }
    for (; i + 8 <= count; i += 8)
        storeAligned(dst + i, load(src + i));
    store(dst + count - 8, load(src + count - 8));
}

__attribute__((target("avx2"))) void blendRowDestAlphaAvx2(uint32_t* dst, const uint32_t* src, int count,
                                                           uint32_t vertexAlpha)
{
    const __m256i vertex = _mm256_set1_epi32(int(vertexAlpha));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        store(dst + i, blendEightDestAlpha(load(src + i), load(dst + i), vertex));
    }
    blendRowDestAlphaScalar(dst + i, src + i, count - i, vertexAlpha);
}

// With one source colour everything but the destination is worked out once:
// per channel s * a + 128, and 255 - a; each pixel is then one multiply.
__attribute__((target("avx2"))) void blendSolidRowAvx2(uint32_t* dst, uint32_t colour, int count,
                                                       uint32_t vertexAlpha, bool opaque)
{
    const uint32_t a = opaque ? vertexAlpha : div255((colour >> 24) * vertexAlpha);
    const uint32_t s = (colour & 0x00FFFFFFu) | a << 24;
    uint64_t channels = 0;
    for (int channel = 0; channel < 4; ++channel)
        channels |= uint64_t(((s >> (8 * channel)) & 0xFF) * a + 128) << (16 * channel);
    const __m256i sourceTerm = _mm256_set1_epi64x(int64_t(channels));
    const __m256i inverse = _mm256_set1_epi16(int16_t(255 - a)), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = load(dst + i);
        store(dst + i, _mm256_packus_epi16(blendSolidWords(sourceTerm, _mm256_unpacklo_epi8(d, zero), inverse),
                                           blendSolidWords(sourceTerm, _mm256_unpackhi_epi8(d, zero), inverse)));
    }
    blendSolidRowScalar(dst + i, colour, count - i, vertexAlpha, opaque);
}

#endif
