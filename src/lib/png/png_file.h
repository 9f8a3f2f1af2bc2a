// The game's PNG reader: every colour type and bit depth, non-interlaced;
// every chunk's CRC-32 and the image data's Adler-32 checked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/image/decoded_image.h"
#include "lib/png/checksums.h"

namespace platform::png {

// Decodes a PNG file. False with image.refusal saying why when the file is
// malformed, cut short, over the size caps (image_info.h), interlaced or
// does not fit in memory.
bool decodePng(const uint8_t* bytes, size_t size, DecodedImage& image, Checksums checksums = Checksums::Checked);

}  // namespace platform::png
