// Picture files decoded from memory, in every format a pack may hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/image/decoded_image.h"

namespace platform {

// Decodes an image file held in memory, recognising its format by content
// (PNG, JPEG, BMP, TGA, DDS, PNM, PFM, HDR). False when it cannot be
// decoded, with image.refusal saying why.
bool decodeImage(const uint8_t* bytes, size_t size, DecodedImage& image);

}  // namespace platform
