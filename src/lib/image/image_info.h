// What an image file is, read from its first bytes without decoding it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ImageInfo {
    const char* format = "unknown";  // "PNG", "JPEG", "BMP", "GIF", "DDS", "PNM", "PFM", "HDR", "TGA"
    int width = 0;
    int height = 0;
    // The most its decoder holds at once beside the ARGB picture it makes:
    // what the header says the work takes, with a margin for small blocks.
    // 0 for a format that is refused undecoded.
    size_t workBytes = 0;
};

// True when the bytes start like a picture file of a format above whose size
// can be read; fills the format, the stated width and height and the work.
// A TGA file, which has no signature, is one whose header holds only sound
// values.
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

// The ARGB picture the header states, in bytes; 0 over the size caps (such
// a picture is refused before anything is allocated).
inline size_t statedPictureBytes(const ImageInfo& info)
{
    return imageSizeAllowed(info.width, info.height) ? size_t(info.width) * size_t(info.height) * 4 : 0;
}

// The most a decode of the picture holds at once: the picture and the work.
inline size_t decodeHoldBytes(const ImageInfo& info)
{
    return statedPictureBytes(info) == 0 ? 0 : statedPictureBytes(info) + info.workBytes;
}

// True when the pixel rows of a BMP file lie inside the bytes, for every
// compression stb_image reads as rows, whatever its value (RLE and an
// embedded JPEG or PNG: when the pixel data starts inside them).
bool bmpPixelsInside(const uint8_t* bytes, size_t size);

}  // namespace platform
