#include "lib/image/image_info.h"

#include "lib/formats/format_bytes.h"
#include "lib/formats/formats.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

using formats::bigEndian;
using formats::littleEndian;

bool startsWith(const uint8_t* bytes, size_t size, const char* magic, size_t length)
{
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

bool setSize(ImageInfo& info, const char* format, int64_t width, int64_t height)
{
    info.format = format;
    info.width = width > 0 && width <= 0x7FFFFFFF ? static_cast<int>(width) : 0;
    info.height = height > 0 && height <= 0x7FFFFFFF ? static_cast<int>(height) : 0;
    return info.width > 0 && info.height > 0;
}

// Walks the JPEG markers to the first start-of-frame, which holds the size.
bool readJpegInfo(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    info.format = "JPEG";
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = bigEndian(bytes + at + 2, 2);
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > size)
                return false;
            return setSize(info, "JPEG", bigEndian(bytes + at + 7, 2), bigEndian(bytes + at + 5, 2));
        }
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// The logical screen of a GIF, widened to its first frame: the decoder
// makes a picture of the frame's own size, whatever the screen says.
bool readGifInfo(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    if (size < 13)
        return false;
    int64_t width = littleEndian(bytes + 6, 2);
    int64_t height = littleEndian(bytes + 8, 2);
    size_t at = 13 + ((bytes[10] & 0x80) != 0 ? 3u * (2u << (bytes[10] & 7)) : 0u);
    while (at < size && bytes[at] == 0x21) {  // extensions: label, then sub-blocks up to an empty one
        at += 2;
        while (at < size && bytes[at] != 0)
            at += 1 + size_t{bytes[at]};
        ++at;
    }
    if (at >= size || bytes[at] != 0x2C || size - at < 10)
        return false;
    width = std::max(width, int64_t{littleEndian(bytes + at + 5, 2)});
    height = std::max(height, int64_t{littleEndian(bytes + at + 7, 2)});
    return setSize(info, "GIF", width, height);
}

// Small blocks beside a decoder's large buffers: code tables, chunk lists.
constexpr size_t SmallBlocks = size_t{64} << 10;

// The PNG reader's work: the inflated rows (a filter byte each, a row of
// zeros above the first, a byte after the last), the image data gathered
// from its chunks and the list of those chunks, both at most the file, and
// a row of texels.
// A header cut before its depth and colour type counts as the largest.
size_t pngWorkBytes(const uint8_t* bytes, size_t size, const ImageInfo& info)
{
    const unsigned depth = size > 24 ? std::min(unsigned{bytes[24]}, 16u) : 16u;
    const unsigned colourType = size > 25 ? bytes[25] : 6u;
    const unsigned channels = colourType == 0 || colourType == 3 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
    const size_t rowBytes = (size_t(uint32_t(info.width)) * channels * depth + 7) / 8;
    return rowBytes + (rowBytes + 1) * size_t(uint32_t(info.height)) + 1 + 3 * size + size_t(uint32_t(info.width)) * 4 +
           SmallBlocks;
}

// stb_image's JPEG work: its RGBA picture, and for each of up to four
// components its samples and, progressive, a 16-bit coefficient a sample,
// over the picture made whole in blocks of up to 32 pixels a side.
size_t jpegWorkBytes(const ImageInfo& info)
{
    const size_t whole = (size_t(uint32_t(info.width)) + 31) * (size_t(uint32_t(info.height)) + 31);
    return statedPictureBytes(info) + whole * 4 * 3 + SmallBlocks;
}

// The game's own decoders (lib/formats/) hold beside the picture a colour
// map of at most 65536 entries, a row of the picture and small blocks.
size_t ownDecoderWorkBytes(const ImageInfo& info)
{
    return size_t{65536} * 4 + size_t(uint32_t(info.width)) * 16 + SmallBlocks;
}

bool readBmpSize(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    if (size < 26)
        return false;
    const uint32_t headerSize = littleEndian(bytes + 14, 4);
    if (headerSize == 12)
        return setSize(info, "BMP", littleEndian(bytes + 18, 2), littleEndian(bytes + 20, 2));
    if (headerSize < 40)
        return false;
    const int32_t height = static_cast<int32_t>(littleEndian(bytes + 22, 4));
    return setSize(info, "BMP", static_cast<int32_t>(littleEndian(bytes + 18, 4)), std::abs(int64_t{height}));
}

}  // namespace

bool bmpPixelsInside(const uint8_t* bytes, size_t size)
{
    ImageInfo info;
    if (!readImageInfo(bytes, size, info) || std::strcmp(info.format, "BMP") != 0)
        return false;
    const uint32_t pixelsAt = littleEndian(bytes + 10, 4);
    const bool coreHeader = littleEndian(bytes + 14, 4) == 12;
    if (!coreHeader && size < 34)
        return false;
    const uint32_t bitsPerPixel = littleEndian(bytes + (coreHeader ? 24 : 28), 2);
    const uint32_t compression = coreHeader ? 0 : littleEndian(bytes + 30, 4);
    const uint64_t rowBytes = (uint64_t{uint32_t(info.width)} * bitsPerPixel + 31) / 32 * 4;
    // stb_image reads any compression but RLE and an embedded JPEG or PNG
    // (which it refuses) as rows, zeros past the end.
    const bool rows = compression != 1 && compression != 2 && compression != 4 && compression != 5;
    const uint64_t pixelBytes = rows ? rowBytes * uint32_t(info.height) : 1;
    return pixelsAt <= size && pixelBytes <= size - pixelsAt;
}

bool readImageInfo(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    info = ImageInfo{};
    if (startsWith(bytes, size, "\x89PNG\r\n\x1a\n", 8)) {
        if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0 ||
            !setSize(info, "PNG", bigEndian(bytes + 16, 4), bigEndian(bytes + 20, 4)))
            return false;
        if (imageSizeAllowed(info.width, info.height))
            info.workBytes = pngWorkBytes(bytes, size, info);
        return true;
    }
    if (startsWith(bytes, size, "\xFF\xD8\xFF", 3)) {
        if (!readJpegInfo(bytes, size, info))
            return false;
        info.workBytes = jpegWorkBytes(info);
        return true;
    }
    if (startsWith(bytes, size, "BM", 2)) {
        if (!readBmpSize(bytes, size, info))
            return false;
        info.workBytes = statedPictureBytes(info) + SmallBlocks;  // stb_image's RGBA picture
        return true;
    }
    if (startsWith(bytes, size, "GIF87a", 6) || startsWith(bytes, size, "GIF89a", 6))
        return readGifInfo(bytes, size, info);
    bool read = false;
    if (startsWith(bytes, size, "DDS ", 4))
        read = formats::readDdsInfo(bytes, size, info);
    else if (startsWith(bytes, size, "P", 1))
        read = formats::readPnmInfo(bytes, size, info);
    else if (startsWith(bytes, size, "#?", 2))
        read = formats::readHdrInfo(bytes, size, info);
    else  // TGA has no signature: last, after every format that has one.
        read = formats::readTgaInfo(bytes, size, info);
    if (read)
        info.workBytes = ownDecoderWorkBytes(info);
    return read;
}

}  // namespace platform
