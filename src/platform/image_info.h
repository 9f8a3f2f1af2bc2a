// What an image file is, read from its first bytes without decoding it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ImageInfo {
    const char* format = "unknown";  // "PNG", "JPEG", "BMP", "GIF"
    int width = 0;
    int height = 0;
};

// True when the bytes start like a PNG, JPEG, BMP or GIF file whose size can
// be read; fills the format and the stated width and height.
bool readImageInfo(const uint8_t* bytes, size_t size, ImageInfo& info);

// True when every chunk of a PNG file, up to and including IEND, lies inside
// the bytes. A PNG cut short must not reach the decoder: SDL_image ignores
// short reads, and libpng then runs on over stale bytes for minutes.
bool pngChunksInside(const uint8_t* bytes, size_t size);

}  // namespace platform
