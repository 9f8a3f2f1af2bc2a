#include "lib/png/rows.h"

#include <cstdlib>
#include <cstring>

namespace platform::png {

namespace {

// Pixels of 3 or 4 bytes, a channel to a 16-bit lane (the compiler's vector
// types: SSE2 here, WebAssembly's SIMD in the browser), so each pixel is a
// handful of vector steps instead of a few dozen scalar ones. Four bytes
// are read at a time, with 3-byte pixels the next pixel's first or the
// byte after the row; only the pixel's own are written.
using PixelLanes = int16_t __attribute__((vector_size(8)));
using PixelBytes = uint8_t __attribute__((vector_size(4)));

PixelLanes loadPixel(const uint8_t* at)
{
    PixelBytes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return __builtin_convertvector(bytes, PixelLanes);
}

template <unsigned Stride>
void storePixel(uint8_t* at, PixelLanes lanes)
{
    const PixelBytes bytes = __builtin_convertvector(lanes, PixelBytes);
    std::memcpy(at, &bytes, Stride);
}

// The same arithmetic on one channel (int) or on a pixel's lanes.
int absolute(int v) { return std::abs(v); }

PixelLanes absolute(PixelLanes v)
{
    const PixelLanes sign = v >> 15;
    return (v ^ sign) - sign;
}

int allOnesWhere(bool condition) { return -int(condition); }
PixelLanes allOnesWhere(PixelLanes condition) { return condition; }

// Selects by masks: the compiler turns plain selects into branches, which
// a detailed picture mispredicts on every other pixel.
template <class T>
T either(T mask, T whereSet, T elsewhere)
{
    return elsewhere ^ ((elsewhere ^ whereSet) & mask);
}

// The filters that look back along the row, predicting each byte from the
// one to the left, the one above and the one above that. Sub and Average
// are a step or two a byte, quicker byte by byte than through lanes.
struct SubFilter {
    static constexpr bool inLanes = false;
    template <class T>
    static T predict(T left, T, T)
    {
        return left;
    }
};

struct AverageFilter {
    static constexpr bool inLanes = false;
    template <class T>
    static T predict(T left, T above, T)
    {
        return (left + above) >> 1;
    }
};

// The neighbour nearest to left + above - aboveLeft; on a tie left, then above.
struct PaethFilter {
    static constexpr bool inLanes = true;
    template <class T>
    static T predict(T left, T above, T aboveLeft)
    {
        const T pa = absolute(above - aboveLeft);
        const T pb = absolute(left - aboveLeft);
        const T pc = absolute(left + above - aboveLeft - aboveLeft);
        const T aboveLeftNearer = allOnesWhere(pc < pb);
        const T nearerAbove = either(aboveLeftNearer, aboveLeft, above);
        const T distanceAbove = either(aboveLeftNearer, pc, pb);
        return either(allOnesWhere(distanceAbove < pa), nearerAbove, left);
    }
};

// Through lanes, or a byte at a time with the stride a template argument,
// so each pixel's bytes unroll into independent chains held in registers.
template <unsigned Stride, class Filter>
void undoAlongRow(uint8_t* row, const uint8_t* prior, size_t size)
{
    if constexpr ((Stride == 3 || Stride == 4) && Filter::inLanes) {
        PixelLanes left{}, aboveLeft{};
        for (size_t i = 0; i < size; i += Stride) {
            const PixelLanes above = loadPixel(prior + i);
            left = (loadPixel(row + i) + Filter::predict(left, above, aboveLeft)) & 0xFF;
            storePixel<Stride>(row + i, left);
            aboveLeft = above;
        }
    } else {
        uint8_t left[Stride] = {}, aboveLeft[Stride] = {};
        for (size_t i = 0; i < size; i += Stride)
            for (unsigned k = 0; k < Stride; ++k) {
                const uint8_t above = prior[i + k];
                row[i + k] = left[k] = uint8_t(row[i + k] + Filter::template predict<int>(left[k], above, aboveLeft[k]));
                aboveLeft[k] = above;
            }
    }
}

template <unsigned Stride>
bool undoFilter(unsigned filter, uint8_t* row, const uint8_t* prior, size_t size)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        undoAlongRow<Stride, SubFilter>(row, prior, size);
        return true;
    case 2:
        for (size_t i = 0; i < size; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        return true;
    case 3:
        undoAlongRow<Stride, AverageFilter>(row, prior, size);
        return true;
    case 4:
        undoAlongRow<Stride, PaethFilter>(row, prior, size);
        return true;
    default:
        return false;
    }
}

uint32_t load32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;  // little-endian on every target we build for
}

// Sample i of a row, as stored (up to 16 bits).
unsigned sampleAt(const uint8_t* row, size_t i, unsigned depth)
{
    if (depth == 16)
        return unsigned{row[2 * i]} << 8 | row[2 * i + 1];
    if (depth == 8)
        return row[i];
    const size_t bit = i * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// A stored sample as 8 bits: the high byte of 16, low depths scaled up.
uint32_t eightBits(unsigned sample, unsigned depth)
{
    return depth == 16 ? sample >> 8 : depth == 8 ? sample : sample * 255 / ((1u << depth) - 1);
}

// Any format, sample by sample.
void convertAnyRow(const RowFormat& format, const uint8_t* row, uint32_t* argb, size_t width)
{
    const unsigned depth = format.bitDepth;
    for (size_t x = 0; x < width; ++x) {
        const size_t first = x * format.channels;
        const unsigned s0 = sampleAt(row, first, depth);
        if (format.colourType == 3) {
            argb[x] = format.palette[s0];
            continue;
        }
        const bool colour = format.colourType == 2 || format.colourType == 6;
        const unsigned s1 = colour ? sampleAt(row, first + 1, depth) : s0;
        const unsigned s2 = colour ? sampleAt(row, first + 2, depth) : s0;
        uint32_t alpha = 255;
        if (format.colourType == 4 || format.colourType == 6)
            alpha = eightBits(sampleAt(row, first + format.channels - 1, depth), depth);
        else if (format.keyed && s0 == format.key[0] && s1 == format.key[1] && s2 == format.key[2])
            alpha = 0;
        argb[x] = alpha << 24 | eightBits(s0, depth) << 16 | eightBits(s1, depth) << 8 | eightBits(s2, depth);
    }
}

}  // namespace

bool unfilterRow(unsigned filter, uint8_t* row, const uint8_t* prior, size_t rowBytes, unsigned stride)
{
    switch (stride) {
    case 1:
        return undoFilter<1>(filter, row, prior, rowBytes);
    case 2:
        return undoFilter<2>(filter, row, prior, rowBytes);
    case 3:
        return undoFilter<3>(filter, row, prior, rowBytes);
    case 4:
        return undoFilter<4>(filter, row, prior, rowBytes);
    case 6:
        return undoFilter<6>(filter, row, prior, rowBytes);
    default:
        return undoFilter<8>(filter, row, prior, rowBytes);
    }
}

void convertRow(const RowFormat& format, const uint8_t* row, uint32_t* argb, size_t width)
{
    if (format.bitDepth != 8 || format.keyed || (format.colourType != 2 && format.colourType != 6)) {
        convertAnyRow(format, row, argb, width);
        return;
    }
    if (format.colourType == 6) {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t rgba = load32(row + 4 * x);  // bytes R G B A
            argb[x] = (rgba & 0xFF00FF00u) | (rgba >> 16 & 0xFFu) | (rgba & 0xFFu) << 16;
        }
        return;
    }
    // Bytes R G B and the next read as one little-endian word: shifted up a
    // byte and reversed, B G R 0, which the opaque alpha completes.
    for (size_t x = 0; x < width; ++x)
        argb[x] = 0xFF000000u | __builtin_bswap32(load32(row + 3 * x) << 8);
}

}  // namespace platform::png
