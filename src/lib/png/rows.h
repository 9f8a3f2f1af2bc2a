// A PNG picture's rows after inflating: each filter undone in place, then
// the row turned into the game's ARGB texels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::png {

struct RowFormat {
    unsigned colourType = 0;  // 0 gray, 2 RGB, 3 palette, 4 gray and alpha, 6 RGBA
    unsigned bitDepth = 8;    // bits per sample: 1, 2, 4, 8 or 16
    unsigned channels = 1;
    size_t rowBytes = 0;      // one row without its filter byte
    unsigned filterStride = 1;  // bytes of a whole pixel, at least 1: what Sub, Average and Paeth look back by
    uint32_t palette[256] = {};  // ARGB, alpha from tRNS; entries past the palette opaque black
    bool keyed = false;          // gray or RGB with a tRNS colour: samples equal to key are transparent
    uint16_t key[3] = {};
};

// Undoes filter (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth) on row against
// prior, the row above undone (all zeros above the first). False for
// another filter type. With 3-byte pixels it reads the byte after each of
// the two rows, which must be inside the caller's buffer.
bool unfilterRow(unsigned filter, uint8_t* row, const uint8_t* prior, size_t rowBytes, unsigned stride);

// Writes width ARGB texels from an undone row. With 8-bit RGB it reads the
// byte after the row, which must be inside the caller's buffer.
void convertRow(const RowFormat& format, const uint8_t* row, uint32_t* argb, size_t width);

}  // namespace platform::png
