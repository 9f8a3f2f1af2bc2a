// The AVX-512 row kernels: sixteen pixels at a time, with the AVX2 ones'
// arithmetic (see blend.cpp), so they give the scalar reference's pixels.
// The stores between a row's ends are aligned to the cache line.
#include "gfx/blend_kernels.h"

#ifdef __x86_64__
// GCC 12's own 512-bit shifts pass an undefined vector it then warns about
// (clang knows no such warning).
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

namespace {

AVX512 __m512i div255Rounded(__m512i t) { return _mm512_mulhi_epu16(t, _mm512_set1_epi32(0x01010101)); }

AVX512 __m512i div255Words(__m512i n) { return div255Rounded(_mm512_add_epi16(n, _mm512_set1_epi32(0x00800080))); }

// (s - d) * a + d * 255 + 128 modulo 65536, dRounding being d * 256 + 128.
AVX512 __m512i blendWords(__m512i s, __m512i d, __m512i dRounding, __m512i a)
{
    return div255Rounded(
        _mm512_add_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(s, d), a), _mm512_sub_epi16(dRounding, d)));
}

// Each pixel's alpha word (the fourth of its four) in all four of them.
AVX512 __m512i alphaWords(__m512i wide) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(wide, 0xFF), 0xFF); }

// An opaque source at one vertex alpha a: per channel s * a + d * (255 - a)
// in one multiply-add of byte pairs. Both bytes are taken less 128 to be
// signed, which takes 128 * 255 off the sum (it stays within 16 bits);
// adding 32768 gives it back with div255's 128.
AVX512 __m512i blendSixteenOpaque(__m512i s, __m512i d, __m512i weights, __m512i sourceTop)
{
    const __m512i flip = _mm512_set1_epi32(int(0x80808080u));
    // The colour bytes less 128, and the alpha byte a less 128: the alpha
    // channel blends the vertex alpha.
    s = _mm512_ternarylogic_epi32(s, _mm512_set1_epi32(0x00FFFFFF), sourceTop, 0x6A);
    d = _mm512_xor_si512(d, flip);
    const __m512i low = _mm512_maddubs_epi16(weights, _mm512_unpacklo_epi8(s, d));
    const __m512i high = _mm512_maddubs_epi16(weights, _mm512_unpackhi_epi8(s, d));
    const __m512i half = _mm512_set1_epi32(int(0x80008000u));
    return _mm512_packus_epi16(div255Rounded(_mm512_add_epi16(low, half)), div255Rounded(_mm512_add_epi16(high, half)));
}

AVX512 __m512i blendSixteen(__m512i s, __m512i d, uint32_t vertexAlpha)
{
    const __m512i zero = _mm512_setzero_si512(), rounding = _mm512_set1_epi8(char(128));
    const __m512i vertex = _mm512_set1_epi32(int(vertexAlpha));
    const __m512i alpha = div255Words(_mm512_mullo_epi16(_mm512_srli_epi32(s, 24), vertex));
    // (s & 0x00FFFFFF) | alpha << 24: the alpha channel blends the blend's alpha.
    s = _mm512_ternarylogic_epi32(s, _mm512_set1_epi32(0x00FFFFFF), _mm512_slli_epi32(alpha, 24), 0xEA);
    const __m512i sLow = _mm512_unpacklo_epi8(s, zero), sHigh = _mm512_unpackhi_epi8(s, zero);
    const __m512i low =
        blendWords(sLow, _mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(rounding, d), alphaWords(sLow));
    const __m512i high =
        blendWords(sHigh, _mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(rounding, d), alphaWords(sHigh));
    return _mm512_packus_epi16(low, high);
}

// What one row's blend needs besides the pixels.
struct RowBlend {
    uint32_t vertexAlpha;
    __m512i weights;    // bytes a, 255 - a, ... (opaque source)
    __m512i sourceTop;  // the flipped colour bytes' 0x80 and the alpha byte a - 128 (opaque source)
};

template <bool Opaque>
AVX512 __m512i blendGroup(__m512i s, __m512i d, const RowBlend& blend)
{
    return Opaque ? blendSixteenOpaque(s, d, blend.weights, blend.sourceTop) : blendSixteen(s, d, blend.vertexAlpha);
}

// Pixels before dst reaches a 64-byte boundary, at most count.
inline int pixelsToLine(const uint32_t* dst, int count)
{
    const int toLine = int((64 - (reinterpret_cast<uintptr_t>(dst) & 63)) & 63) / 4;
    return toLine < count ? toLine : count;
}

AVX512 __mmask16 firstPixels(int count) { return __mmask16((1u << count) - 1); }

template <bool Opaque>
AVX512 void blendMasked(uint32_t* dst, const uint32_t* src, int pixels, const RowBlend& blend)
{
    const __mmask16 mask = firstPixels(pixels);
    const __m512i s = _mm512_maskz_loadu_epi32(mask, src), d = _mm512_maskz_loadu_epi32(mask, dst);
    _mm512_mask_storeu_epi32(dst, mask, blendGroup<Opaque>(s, d, blend));
}

// Rows under 32 pixels: masked first and last groups around the aligned ones.
template <bool Opaque>
AVX512 void blendShortRow(uint32_t* dst, const uint32_t* src, int count, const RowBlend& blend)
{
    int i = pixelsToLine(dst, count);
    if (i > 0)
        blendMasked<Opaque>(dst, src, i, blend);
    for (; i + 16 <= count; i += 16) {
        const __m512i s = _mm512_loadu_si512(src + i), d = _mm512_load_si512(dst + i);
        _mm512_store_si512(dst + i, blendGroup<Opaque>(s, d, blend));
    }
    if (i < count)
        blendMasked<Opaque>(dst + i, src + i, count - i, blend);
}

template <bool Opaque>
AVX512 __m512i blendAt(const uint32_t* dst, const uint32_t* src, int i, const RowBlend& blend)
{
    return blendGroup<Opaque>(_mm512_loadu_si512(src + i), _mm512_loadu_si512(dst + i), blend);
}

// Rows of 32 pixels or more: the first and the last sixteen unaligned,
// overlapping the aligned groups between them (masked stores, which would
// not overlap, are slow on this processor family: a fifth of a full-screen
// blend). Every group blends the destination as it was: the first is stored
// once the aligned group it overlaps has been read, the last is read before
// the aligned group it overlaps is stored.
template <bool Opaque>
AVX512 void blendLongRow(uint32_t* dst, const uint32_t* src, int count, const RowBlend& blend)
{
    const __m512i first = blendAt<Opaque>(dst, src, 0, blend);
    int i = pixelsToLine(dst, count);
    __m512i pending = blendAt<Opaque>(dst, src, i, blend);
    _mm512_storeu_si512(dst, first);
    for (i += 16; i + 16 <= count; i += 16) {
        const __m512i next = blendAt<Opaque>(dst, src, i, blend);
        _mm512_store_si512(dst + i - 16, pending);
        pending = next;
    }
    const __m512i last = blendAt<Opaque>(dst, src, count - 16, blend);
    _mm512_store_si512(dst + i - 16, pending);
    _mm512_storeu_si512(dst + count - 16, last);
}

template <bool Opaque>
AVX512 void blendRowWith(uint32_t* dst, const uint32_t* src, int count, const RowBlend& blend)
{
    if (count < 32)
        blendShortRow<Opaque>(dst, src, count, blend);
    else
        blendLongRow<Opaque>(dst, src, count, blend);
}

// Asks for the source four lines on, where the copy reads next (past the
// row's end too: the next row, or nothing, for a prefetch never faults).
inline void prefetchAhead(const uint32_t* src)
{
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(src) + 256), _MM_HINT_T0);
}

}  // namespace

__attribute__((target("avx512f,avx512bw"))) void blendRowAvx512(uint32_t* dst, const uint32_t* src, int count,
                                                               uint32_t vertexAlpha, bool opaque)
{
    const uint32_t a = vertexAlpha;
    const RowBlend blend{a, _mm512_set1_epi16(int16_t(a | (255 - a) << 8)),
                         _mm512_set1_epi32(int(((a ^ 0x80u) << 24) | 0x00808080u))};
    if (opaque)
        blendRowWith<true>(dst, src, count, blend);
    else
        blendRowWith<false>(dst, src, count, blend);
}

// Rows of sixteen pixels or more: the first and the last sixteen unaligned
// (overlapping the middle), the middle with stores aligned to the cache line.
// Masked stores would serve the ends too, but this processor family runs
// them far slower. The row is read front to back: reading its end first
// waits on memory the prefetcher has not brought yet (a tenth of the copy).
// One line a turn: unrolling adds a second loop whose exit, changing with
// each row's alignment, is mispredicted.
__attribute__((target("avx512f,avx512bw"))) void copyRowAvx512(uint32_t* dst, const uint32_t* src, int count)
{
    if (count < 16) {
        for (int i = 0; i < count; ++i)
            dst[i] = src[i];
        return;
    }
    _mm512_storeu_si512(dst, _mm512_loadu_si512(src));
    for (int i = pixelsToLine(dst, count); i + 16 <= count; i += 16) {
        prefetchAhead(src + i);
        _mm512_store_si512(dst + i, _mm512_loadu_si512(src + i));
    }
    _mm512_storeu_si512(dst + count - 16, _mm512_loadu_si512(src + count - 16));
}

#endif
