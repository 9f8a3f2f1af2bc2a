// What an image file is, read from its first bytes without decoding it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ImageInfo {
    const char* format = "unknown";  // "PNG", "JPEG", "BMP", "GIF", "DDS", "PNM", "PFM", "HDR", "TGA"
    int width = 0;
    int height = 0;
};

// True when the bytes start like a picture file of a format above whose size
// can be read; fills the format and the stated width and height. A TGA file,
// which has no signature, is one whose header holds only sound values.
bool readImageInfo(const uint8_t* bytes, size_t size, ImageInfo& info);

// Larger pictures are refused before decoding: the header alone must not
// make a reader allocate gigabytes.
constexpr int64_t MaxImageSide = 16384;
constexpr int64_t MaxImagePixels = int64_t{1} << 25;

inline bool imageSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height <= MaxImagePixels;
}

// True when the pixel rows of a BMP file lie inside the bytes, for every
// compression stb_image reads as rows, whatever its value (RLE and an
// embedded JPEG or PNG: when the pixel data starts inside them).
bool bmpPixelsInside(const uint8_t* bytes, size_t size);

}  // namespace platform
