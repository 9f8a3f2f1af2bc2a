// The packs' PNGs made quick to decode: an 8-bit RGB or RGBA picture is
// written again with each row's filter chosen among those cheapest to undo
// (None, Sub, Up: Average and Paeth undo a pixel after another through the
// one before), as long as that costs little room.
#pragma once

#include <cstdint>
#include <vector>

// The most a picture may grow by being refiltered: 3 %.
constexpr double RefilterGrowthAllowed = 1.03;

// The PNG written again with cheap filters, when it is an 8-bit RGB or RGBA
// non-interlaced picture without a transparent colour key, the new file is
// at most allowedGrowth times as large, and it decodes to exactly the same
// pixels; otherwise the PNG as it is. Every other chunk is kept, in its
// place; the image data becomes one IDAT chunk.
std::vector<uint8_t> refilteredPng(const std::vector<uint8_t>& png, double allowedGrowth = RefilterGrowthAllowed);
