#include "gfx/blend.h"

#include "gfx/blend_kernels.h"

#include <cstring>
#include <initializer_list>

#ifdef __x86_64__
#include <immintrin.h>
#endif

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

#ifdef __x86_64__
// The AVX2 blends, eight pixels at a time. Each channel is widened to 16 bits;
// a product of two bytes plus another stays below 65536, so the arithmetic
// and the rounding are div255's, lane by lane. The unpacks and the pack work
// inside each 128-bit half, so the pixels come back in their order.
#define BLEND_AVX2 __attribute__((target("avx2"), always_inline)) inline

// (t * 257) >> 16 equals div255's (t + (t >> 8)) >> 8 for every t below
// 65536, t being n + 128.
BLEND_AVX2 __m256i div255Rounded(__m256i t) { return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)); }

BLEND_AVX2 __m256i div255Words(__m256i n) { return div255Rounded(_mm256_add_epi16(n, _mm256_set1_epi16(128))); }

// s * a + d * (255 - a) + 128 for 16-bit channels, formed as
// (s - d) * a + d * 255 + 128 modulo 65536 (one multiply instead of two): the
// true value fits in 16 bits, so the wrapped sum is exact. dRounding is
// d * 256 + 128.
BLEND_AVX2 __m256i blendWords(__m256i s, __m256i d, __m256i dRounding, __m256i a)
{
    return div255Rounded(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, d), a), _mm256_sub_epi16(dRounding, d)));
}

// A byte in the low bits of each pixel's lane, spread over its four 16-bit
// channel lanes: low for the pixels the low unpack takes, high for the others.
BLEND_AVX2 void spreadPerPixel(__m256i byte, __m256i& low, __m256i& high)
{
    const __m256i twice = _mm256_or_si256(byte, _mm256_slli_epi32(byte, 16));
    low = _mm256_unpacklo_epi32(twice, twice);
    high = _mm256_unpackhi_epi32(twice, twice);
}

// The source with its alpha made the blend's alpha: texel alpha times vertex
// alpha, or vertex alpha alone; alpha holds it in the low byte of each pixel.
BLEND_AVX2 __m256i modulatedSource(const uint32_t* src, uint32_t vertexAlpha, bool opaque, __m256i& alpha)
{
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i vertex = _mm256_set1_epi32(int(vertexAlpha));
    alpha = opaque ? vertex : div255Words(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), vertex));
    return _mm256_or_si256(_mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF)), _mm256_slli_epi32(alpha, 24));
}

BLEND_AVX2 void blendEight(uint32_t* dst, const uint32_t* src, uint32_t vertexAlpha, bool opaque)
{
    const __m256i zero = _mm256_setzero_si256(), rounding = _mm256_set1_epi8(char(128));
    __m256i alpha, aLow, aHigh;
    const __m256i s = modulatedSource(src, vertexAlpha, opaque, alpha);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    spreadPerPixel(alpha, aLow, aHigh);
    const __m256i low = blendWords(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero),
                                   _mm256_unpacklo_epi8(rounding, d), aLow);
    const __m256i high = blendWords(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero),
                                    _mm256_unpackhi_epi8(rounding, d), aHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_packus_epi16(low, high));
}

// The sums are at most 510; the pack saturates them at 255.
BLEND_AVX2 void blendEightDestAlpha(uint32_t* dst, const uint32_t* src, uint32_t vertexAlpha, bool)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i alpha, aLow, aHigh, daLow, daHigh;
    const __m256i s = modulatedSource(src, vertexAlpha, false, alpha);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    spreadPerPixel(alpha, aLow, aHigh);
    spreadPerPixel(_mm256_srli_epi32(d, 24), daLow, daHigh);
    const __m256i low = _mm256_add_epi16(div255Words(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), aLow)),
                                         div255Words(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), daLow)));
    const __m256i high = _mm256_add_epi16(div255Words(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), aHigh)),
                                          div255Words(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), daHigh)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_packus_epi16(low, high));
}

// Runs the eight-pixel blend over the row; the last few pixels go through it
// in a padded copy, which is cheaper than blending them one by one.
template <void (*BlendEight)(uint32_t*, const uint32_t*, uint32_t, bool)>
BLEND_AVX2 void blendRowInEights(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaque)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
        BlendEight(dst + i, src + i, vertexAlpha, opaque);
    if (i == count)
        return;
    uint32_t lastSource[8] = {}, lastTarget[8] = {};
    const size_t bytes = size_t(count - i) * 4;
    std::memcpy(lastSource, src + i, bytes);
    std::memcpy(lastTarget, dst + i, bytes);
    BlendEight(lastTarget, lastSource, vertexAlpha, opaque);
    std::memcpy(dst + i, lastTarget, bytes);
}

__attribute__((target("avx2"))) void blendRowAvx2(uint32_t* dst, const uint32_t* src, int count,
                                                  uint32_t vertexAlpha, bool opaque)
{
    blendRowInEights<blendEight>(dst, src, count, vertexAlpha, opaque);
}

__attribute__((target("avx2"))) void blendRowDestAlphaAvx2(uint32_t* dst, const uint32_t* src, int count,
                                                           uint32_t vertexAlpha)
{
    blendRowInEights<blendEightDestAlpha>(dst, src, count, vertexAlpha, false);
}

BLEND_AVX2 __m256i blendSolidWords(__m256i sourceTerm, __m256i d, __m256i inverse)
{
    return div255Rounded(_mm256_add_epi16(sourceTerm, _mm256_mullo_epi16(d, inverse)));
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
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_packus_epi16(blendSolidWords(sourceTerm, _mm256_unpacklo_epi8(d, zero), inverse),
                                                blendSolidWords(sourceTerm, _mm256_unpackhi_epi8(d, zero), inverse)));
    }
    blendSolidRowScalar(dst + i, colour, count - i, vertexAlpha, opaque);
}
#endif

}  // namespace

BlendPath blendPath = fastestBlendPath();

bool blendPathRuns(BlendPath path)
{
#ifdef __x86_64__
    // The processor check may run from a static initialiser, before the
    // compiler's own set-up.
    __builtin_cpu_init();
    switch (path) {
    case BlendPath::Scalar: return true;
    case BlendPath::Avx2: return __builtin_cpu_supports("avx2");
    case BlendPath::Avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }
    return false;
#else
    return path == BlendPath::Scalar;
#endif
}

BlendPath fastestBlendPath()
{
    for (BlendPath path : {BlendPath::Avx512, BlendPath::Avx2})
        if (blendPathRuns(path))
            return path;
    return BlendPath::Scalar;
}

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

void copyRow(uint32_t* dst, const uint32_t* src, int count)
{
#ifdef __x86_64__
    if (blendPath == BlendPath::Avx512)
        return copyRowAvx512(dst, src, count);
#endif
    std::memcpy(dst, src, size_t(count) * 4);
}

void blendRow(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaqueSource)
{
#ifdef __x86_64__
    if (blendPath == BlendPath::Avx512)
        return blendRowAvx512(dst, src, count, vertexAlpha, opaqueSource);
    if (blendPath == BlendPath::Avx2)
        return blendRowAvx2(dst, src, count, vertexAlpha, opaqueSource);
#endif
    blendRowScalar(dst, src, count, vertexAlpha, opaqueSource);
}

void blendSolidRow(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaqueSource)
{
#ifdef __x86_64__
    if (blendPath != BlendPath::Scalar)  // the AVX2 kernel serves the AVX-512 path too
        return blendSolidRowAvx2(dst, colour, count, vertexAlpha, opaqueSource);
#endif
    blendSolidRowScalar(dst, colour, count, vertexAlpha, opaqueSource);
}

void blendRowDestAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha)
{
#ifdef __x86_64__
    if (blendPath != BlendPath::Scalar)  // the AVX2 kernel serves the AVX-512 path too
        return blendRowDestAlphaAvx2(dst, src, count, vertexAlpha);
#endif
    blendRowDestAlphaScalar(dst, src, count, vertexAlpha);
}
