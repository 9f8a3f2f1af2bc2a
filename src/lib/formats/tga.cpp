// Truevision TGA: an 18-byte header, an identification field, a colour map,
// then the pixels, raw or in run-length packets (a count byte whose top bit
// says "one pixel repeated" and whose low bits give the count less one).
// Rows run bottom-up unless descriptor bit 5 says top-down, left to right
// unless bit 4 says otherwise.
#include <algorithm>
#include <vector>

#include "lib/formats/format_bytes.h"
#include "lib/formats/formats.h"

namespace platform::formats {

namespace {

constexpr size_t HeaderBytes = 18;

struct TgaHeader {
    uint32_t idLength = 0, mapType = 0, imageType = 0;
    uint32_t mapFirst = 0, mapLength = 0, mapEntryBits = 0;
    uint32_t width = 0, height = 0, pixelBits = 0, descriptor = 0;
    bool runLength() const { return imageType >= 9; }
    uint32_t kind() const { return imageType & 7; }  // 1 colour-mapped, 2 true-colour, 3 grey
    uint32_t alphaBits() const { return descriptor & 15; }
};

bool readHeader(const uint8_t* bytes, size_t size, TgaHeader& header)
{
    if (size < HeaderBytes)
        return false;
    header.idLength = bytes[0];
    header.mapType = bytes[1];
    header.imageType = bytes[2];
    header.mapFirst = littleEndian(bytes + 3, 2);
    header.mapLength = littleEndian(bytes + 5, 2);
    header.mapEntryBits = bytes[7];
    header.width = littleEndian(bytes + 12, 2);
    header.height = littleEndian(bytes + 14, 2);
    header.pixelBits = bytes[16];
    header.descriptor = bytes[17];
    const uint32_t kind = header.kind();
    if (header.mapType > 1 || (header.imageType & ~8u) < 1 || (header.imageType & ~8u) > 3 ||
        (header.descriptor & 0xC0) != 0)
        return false;
    if (kind == 1)
        return header.mapType == 1 && (header.pixelBits == 8 || header.pixelBits == 16) &&
               (header.mapEntryBits == 15 || header.mapEntryBits == 16 || header.mapEntryBits == 24 ||
                header.mapEntryBits == 32);
    if (header.mapType == 1 && header.mapEntryBits != 15 && header.mapEntryBits != 16 &&
        header.mapEntryBits != 24 && header.mapEntryBits != 32)
        return false;
    if (kind == 2)
        return header.pixelBits == 15 || header.pixelBits == 16 || header.pixelBits == 24 || header.pixelBits == 32;
    return header.pixelBits == 8 || header.pixelBits == 16;
}

// A stored colour of bits bits as ARGB; attributes says whether a 16- or
// 32-bit colour's spare bits are its alpha.
uint32_t colourOf(const uint8_t* p, uint32_t bits, bool grey, bool attributes)
{
    if (grey) {
        const uint32_t alpha = bits == 16 && attributes ? p[1] : 255;
        return argbOf(alpha, p[0], p[0], p[0]);
    }
    if (bits == 15 || bits == 16) {
        const uint32_t value = littleEndian(p, 2);
        const uint32_t alpha = bits == 16 && attributes ? (value >> 15) * 255 : 255;
        return argbOf(alpha, scaleTo8(value >> 10 & 31, 31), scaleTo8(value >> 5 & 31, 31), scaleTo8(value & 31, 31));
    }
    return argbOf(bits == 32 && attributes ? p[3] : 255, p[2], p[1], p[0]);
}

// The colour map's entries as ARGB, or nullptr with why not.
const char* readColourMap(const TgaHeader& header, const uint8_t*& at, const uint8_t* end,
                          std::vector<uint32_t>& map)
{
    if (header.mapType == 0)
        return nullptr;
    const size_t entryBytes = (header.mapEntryBits + 7) / 8;
    if (size_t(end - at) / entryBytes < header.mapLength)
        return "the TGA file ends inside its colour map";
    if (!reserveDecodeBytes(size_t{header.mapLength} * sizeof(uint32_t)))
        return DecodeOverAllowance;
    map.resize(header.mapLength);
    for (uint32_t& entry : map) {
        entry = colourOf(at, header.mapEntryBits, false, header.alphaBits() > 0);
        at += entryBytes;
    }
    return nullptr;
}

struct PixelReader {
    const TgaHeader& header;
    const std::vector<uint32_t>& map;
    size_t pixelBytes;
    bool attributes;

    // The pixel at p as ARGB, or false when a colour index lies outside the map.
    bool read(const uint8_t* p, uint32_t& argb) const
    {
        if (header.kind() != 1) {
            argb = colourOf(p, header.pixelBits, header.kind() == 3, attributes);
            return true;
        }
        const uint32_t index = littleEndian(p, int(pixelBytes));
        if (index < header.mapFirst || index - header.mapFirst >= map.size())
            return false;
        argb = map[index - header.mapFirst];
        return true;
    }
};

// The pixels in file order (the first row stored first).
const char* readPixels(const PixelReader& reader, const uint8_t* at, const uint8_t* end, std::vector<uint32_t>& out)
{
    const size_t count = out.size();
    const size_t pixelBytes = reader.pixelBytes;
    const char* const outsideMap = "a TGA colour index outside the colour map";
    if (!reader.header.runLength()) {
        if (size_t(end - at) / pixelBytes < count)
            return "the TGA file ends before its last pixel";
        for (size_t i = 0; i < count; ++i, at += pixelBytes)
            if (!reader.read(at, out[i]))
                return outsideMap;
        return nullptr;
    }
    for (size_t done = 0; done < count;) {
        if (at == end)
            return "the TGA file ends before its last pixel";
        const uint8_t packet = *at++;
        const size_t run = size_t{packet & 0x7Fu} + 1;
        if (run > count - done)
            return "a TGA run-length packet runs past the picture's last pixel";
        const bool repeated = (packet & 0x80) != 0;
        if (size_t(end - at) / pixelBytes < (repeated ? 1 : run))
            return "the TGA file ends inside a run-length packet";
        for (size_t i = 0; i < run; ++i) {
            if (!reader.read(at, out[done + i]))
                return outsideMap;
            if (!repeated)
                at += pixelBytes;
        }
        if (repeated)
            at += pixelBytes;
        done += run;
    }
    return nullptr;
}

}  // namespace

bool readTgaInfo(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    TgaHeader header;
    return readHeader(bytes, size, header) && statedSize(info, "TGA", header.width, header.height);
}

const char* decodeTga(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    TgaHeader header;
    if (!readHeader(bytes, size, header) || header.width == 0 || header.height == 0)
        return "not a TGA file";
    const uint8_t* at = bytes + HeaderBytes;
    const uint8_t* const end = bytes + size;
    if (size_t(end - at) < header.idLength)
        return "the TGA file ends inside its identification field";
    at += header.idLength;
    std::vector<uint32_t> map;
    if (const char* why = readColourMap(header, at, end, map))
        return why;
    const PixelReader reader{header, map, (header.pixelBits + 7) / 8u, header.alphaBits() > 0};
    // A packet of 1 + pixelBytes bytes stands for at most 128 pixels: a file
    // too short for its picture is refused before any work.
    const size_t perPacket = 1 + reader.pixelBytes;
    if (size_t(end - at) / (header.runLength() ? perPacket : reader.pixelBytes) * (header.runLength() ? 128 : 1) <
        size_t{header.width} * header.height)
        return "the TGA file ends before its last pixel";
    startPicture(image, int(header.width), int(header.height));
    if (const char* why = readPixels(reader, at, end, image.argb))
        return why;
    // Into rows top-down, each left to right, in place.
    const auto rows = image.argb.begin();
    const size_t width = header.width;
    if ((header.descriptor & 0x20) == 0)
        for (size_t top = 0, bottom = header.height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(rows + top * width, rows + (top + 1) * width, rows + bottom * width);
    if ((header.descriptor & 0x10) != 0)
        for (size_t row = 0; row < header.height; ++row)
            std::reverse(rows + row * width, rows + (row + 1) * width);
    return nullptr;
}

}  // namespace platform::formats
