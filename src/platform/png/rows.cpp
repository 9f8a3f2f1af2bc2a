/*
 * Turns the filtered bytes of PNG rows into ARGB pixels in two steps. unfilterRow first restores a
 * row in place from its filter number and the row above; convertRow then reads it and writes the
 * pixels elsewhere. Rows must go top to bottom, since the restored bytes of one are the prior of
 * the next. Nothing is kept between calls.
 */
#include "platform/png/rows.h"

#include <cstdlib>
#include <cstring>

namespace platform::png {

namespace {

// The stride is a template argument, so each pixel's bytes unroll into
// independent chains the processor runs side by side, the pixel to the
// left held in registers.
template <unsigned Stride>
void undoSub(uint8_t* row, size_t size)
{
    // Zeros stand in for the missing neighbour of the first pixel. The size must be a multiple of
    // Stride, as the inner loop always handles a whole pixel.
    uint8_t left[Stride] = {};
    for (size_t i = 0; i < size; i += Stride)
        for (unsigned k = 0; k < Stride; ++k)
            row[i + k] = left[k] = uint8_t(row[i + k] + left[k]);
}

template <unsigned Stride>
void undoAverage(uint8_t* row, const uint8_t* prior, size_t size)
{
    uint8_t left[Stride] = {};
    // The sum is widened before halving so its carry survives: 255 and 254 give 254.
    for (size_t i = 0; i < size; i += Stride)
        for (unsigned k = 0; k < Stride; ++k)
            row[i + k] = left[k] = uint8_t(row[i + k] + ((unsigned{left[k]} + prior[i + k]) >> 1));
}

// The neighbour (left a, above b, above left c) nearest to a + b - c.
inline int paeth(int a, int b, int c)
{
    // With p = a + b - c, the distance from p to a is |b - c|, and so on. Ties go to a, then b: a
    // 10, b 20, c 15 give distances 5, 5, 0, so c.
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

template <unsigned Stride>
void undoPaeth(uint8_t* row, const uint8_t* prior, size_t size)
{
    int left[Stride] = {}, aboveLeft[Stride] = {};
    for (size_t i = 0; i < size; i += Stride)
        for (unsigned k = 0; k < Stride; ++k) {
            const int above = prior[i + k];
            left[k] = uint8_t(row[i + k] + paeth(left[k], above, aboveLeft[k]));
            row[i + k] = uint8_t(left[k]);
            // Set only after the prediction, which needs the previous pixel's value from the row
            // above.
            aboveLeft[k] = above;
        }
}

template <unsigned Stride>
bool undoFilter(unsigned filter, uint8_t* row, const uint8_t* prior, size_t size)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        undoSub<Stride>(row, size);
        return true;
    case 2:
        // No left neighbour is used, so the stride does not matter. For an image's top row, prior
        // must be all zeros.
        for (size_t i = 0; i < size; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        return true;
    case 3:
        undoAverage<Stride>(row, prior, size);
        return true;
    case 4:
        undoPaeth<Stride>(row, prior, size);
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
    // Samples are packed from the high bit down: at depth 2, sample 5 starts at bit 10, so byte 1
    // is shifted right by 4 and masked with 3.
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// A stored sample as 8 bits: the high byte of 16, low depths scaled up.
uint32_t eightBits(unsigned sample, unsigned depth)
{
    // At depth 2, a sample of 2 becomes 2 * 255 / 3 = 170; the largest sample always becomes 255.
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
        // The key is compared with samples as stored, before scaling, so 16-bit ones must match in
        // full. Grey repeats s0, so it matches only when all three key values are equal.
        if (format.colourType == 4 || format.colourType == 6)
            alpha = eightBits(sampleAt(row, first + format.channels - 1, depth), depth);
        else if (format.keyed && s0 == format.key[0] && s1 == format.key[1] && s2 == format.key[2])
            alpha = 0;
        argb[x] = alpha << 24 | eightBits(s0, depth) << 16 | eightBits(s1, depth) << 8 | eightBits(s2, depth);
    }
}

}  // namespace

// False for a filter above 4, leaving the row as it was.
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
            // Green and alpha already sit in place; red and blue swap: bytes 11 22 33 44 load as
            // 0x44332211 and become 0x44112233.
            argb[x] = (rgba & 0xFF00FF00u) | (rgba >> 16 & 0xFFu) | (rgba & 0xFFu) << 16;
        }
        return;
    }
    for (size_t x = 0; x < width; ++x)
        argb[x] = 0xFF000000u | uint32_t{row[3 * x]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x + 2];
}

}  // namespace platform::png
