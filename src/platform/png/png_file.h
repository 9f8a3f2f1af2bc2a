// The game's PNG reader: every colour type and bit depth, non-interlaced;
// every chunk's CRC-32 and the image data's Adler-32 checked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform::png {

// Decodes a PNG file whose header has already been read and found within
// the size caps. False with image.refusal saying why when the file is
// malformed, cut short, interlaced or does not fit in memory.
bool decodePng(const uint8_t* bytes, size_t size, DecodedImage& image);

}  // namespace platform::png
