// Radiance RGBE: text lines from "#?RADIANCE" (or "#?RGBE") to an empty
// line, the size as "-Y height +X width", then one scanline after another,
// each flat (four bytes a pixel) or run-length coded channel by channel
// (led by 2, 2 and the width). A pixel is three mantissas and a shared
// exponent: m * 2^(e - 136), clamped to 0..1 and made 8-bit by integers
// alone, so that every build rounds alike.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "lib/formats/format_bytes.h"
#include "lib/formats/formats.h"

namespace platform::formats {

namespace {

struct HdrHeader {
    uint32_t width = 0, height = 0;
    size_t dataAt = 0;
};

// The line at at, without its end; at moves past it. False at the file's end.
bool nextLine(const uint8_t* bytes, size_t size, size_t& at, std::string_view& line)
{
    if (at >= size)
        return false;
    const auto* end = static_cast<const uint8_t*>(std::memchr(bytes + at, '\n', size - at));
    if (end == nullptr)
        return false;
    line = std::string_view(reinterpret_cast<const char*>(bytes + at), size_t(end - (bytes + at)));
    at = size_t(end - bytes) + 1;
    return true;
}

bool readDecimal(std::string_view& text, uint32_t& value)
{
    size_t digits = 0;
    value = 0;
    while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + uint32_t(text[digits++] - '0');
    text.remove_prefix(digits);
    return digits > 0;
}

// nullptr when the bytes are an RGBE file of the usual orientation.
const char* readHeader(const uint8_t* bytes, size_t size, HdrHeader& header)
{
    size_t at = 0;
    std::string_view line;
    if (!nextLine(bytes, size, at, line) || (line != "#?RADIANCE" && line != "#?RGBE"))
        return "not a Radiance HDR file";
    while (nextLine(bytes, size, at, line) && !line.empty())
        if (line.starts_with("FORMAT=") && line != "FORMAT=32-bit_rle_rgbe")
            return "a Radiance HDR file in a format other than 32-bit_rle_rgbe";
    if (!nextLine(bytes, size, at, line))
        return "the HDR file ends inside its header";
    if (!line.starts_with("-Y "))
        return "an HDR picture not stored top row first, left to right";
    line.remove_prefix(3);
    if (!readDecimal(line, header.height) || !line.starts_with(" +X "))
        return "an HDR picture not stored top row first, left to right";
    line.remove_prefix(4);
    if (!readDecimal(line, header.width) || !line.empty())
        return "an HDR size line that is not \"-Y height +X width\"";
    header.dataAt = at;
    return nullptr;
}

uint32_t mantissaTo8(uint32_t mantissa, uint32_t exponent)
{
    if (exponent == 0 || mantissa == 0)
        return 0;
    const int shift = int(exponent) - 136;
    if (shift >= 0)
        return 255;
    if (shift < -24)
        return 0;
    const uint32_t scaled = mantissa * 255;
    return std::min<uint32_t>(255, (scaled + (uint32_t{1} << (-shift - 1))) >> -shift);
}

uint32_t argbOfRgbe(const uint8_t* rgbe)
{
    return argbOf(255, mantissaTo8(rgbe[0], rgbe[3]), mantissaTo8(rgbe[1], rgbe[3]), mantissaTo8(rgbe[2], rgbe[3]));
}

// One run-length coded scanline into row (width RGBE quadruples).
const char* readCodedLine(const uint8_t* bytes, size_t size, size_t& at, uint32_t width, uint8_t* row)
{
    at += 4;
    for (int channel = 0; channel < 4; ++channel)
        for (uint32_t x = 0; x < width;) {
            if (at >= size)
                return "the HDR file ends inside a scanline";
            const uint32_t count = bytes[at++];
            const bool run = count > 128;
            const uint32_t length = run ? count - 128 : count;
            if (length == 0 || length > width - x)
                return "an HDR run that is empty or runs past its scanline";
            if (size - at < (run ? 1 : length))
                return "the HDR file ends inside a scanline";
            for (uint32_t i = 0; i < length; ++i)
                row[4 * (x + i) + channel] = bytes[run ? at : at + i];
            at += run ? 1 : length;
            x += length;
        }
    return nullptr;
}

}  // namespace

bool readHdrInfo(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    HdrHeader header;
    return readHeader(bytes, size, header) == nullptr && statedSize(info, "HDR", header.width, header.height);
}

const char* decodeHdr(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    HdrHeader header;
    if (const char* why = readHeader(bytes, size, header))
        return why;
    if (header.width == 0 || header.height == 0)
        return "an HDR picture without pixels";
    // A coded scanline takes at least two bytes a channel's 127 pixels.
    if ((size - header.dataAt) / 8 * 127 + 127 < size_t{header.width} * header.height)
        return "the HDR file ends before its last scanline";
    startPicture(image, int(header.width), int(header.height));
    if (!reserveDecodeBytes(size_t{header.width} * 4))
        return DecodeOverAllowance;
    std::vector<uint8_t> row(size_t{header.width} * 4);
    size_t at = header.dataAt;
    for (uint32_t y = 0; y < header.height; ++y) {
        const uint8_t* pixels = row.data();
        const bool coded = header.width >= 8 && header.width < 32768 && size - at >= 4 && bytes[at] == 2 &&
                           bytes[at + 1] == 2 && bigEndian(bytes + at + 2, 2) == header.width;
        if (coded) {
            if (const char* why = readCodedLine(bytes, size, at, header.width, row.data()))
                return why;
        } else {
            if ((size - at) / 4 < header.width)
                return "the HDR file ends inside a scanline";
            pixels = bytes + at;
            at += size_t{header.width} * 4;
        }
        for (uint32_t x = 0; x < header.width; ++x)
            image.argb[size_t{y} * header.width + x] = argbOfRgbe(pixels + 4 * x);
    }
    return nullptr;
}

}  // namespace platform::formats
