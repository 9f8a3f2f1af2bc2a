// Small readers shared by the picture formats' header readers and decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "lib/image/decode_limit.h"
#include "lib/image/decoded_image.h"
#include "lib/image/image_info.h"

namespace platform::formats {

inline uint32_t littleEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

inline uint32_t bigEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

// Fills in what a header reader found; true when the size is not empty.
inline bool statedSize(ImageInfo& info, const char* format, uint32_t width, uint32_t height)
{
    info.format = format;
    info.width = width <= 0x7FFFFFFF ? int(width) : 0;
    info.height = height <= 0x7FFFFFFF ? int(height) : 0;
    return info.width > 0 && info.height > 0;
}

// Sizes the picture (its caps were checked on its header) with every pixel
// opaque black; throws bad_alloc when it does not fit in the decode's
// allowance.
inline void startPicture(DecodedImage& image, int width, int height)
{
    if (!reserveDecodeBytes(size_t(width) * size_t(height) * sizeof(uint32_t)))
        throw std::bad_alloc();
    image.width = width;
    image.height = height;
    image.argb.assign(size_t(width) * size_t(height), 0xFF000000u);
}

inline uint32_t argbOf(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// A channel that runs from 0 to largest (1 to 65535) as 0 to 255, rounded
// to nearest.
inline uint32_t scaleTo8(uint32_t value, uint32_t largest)
{
    return largest == 255 ? value : (value * 255 + largest / 2) / largest;  // 8 bits already: no division
}

}  // namespace platform::formats
