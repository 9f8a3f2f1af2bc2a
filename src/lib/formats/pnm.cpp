// Netpbm maps: "P2"/"P5" grey and "P3"/"P6" colour, then width, height and
// the largest sample value as decimal text (comments from "#" to the line's
// end between them), then the samples: decimal text for P2 and P3, one
// whitespace byte and binary (one byte each up to 255, two big-endian
// above) for P5 and P6. The float maps "PF" (colour) and "Pf" (grey) give a
// scale instead, whose sign is the byte order, and store 32-bit floats
// bottom row first.
#include <cstring>

#include "lib/formats/format_bytes.h"
#include "lib/formats/formats.h"

namespace platform::formats {

namespace {

struct PnmHeader {
    char kind = 0;  // '2', '3', '5', '6', 'F' or 'f'
    uint32_t width = 0, height = 0, largest = 0;
    bool littleEndianFloats = false;
    size_t dataAt = 0;  // the first sample's byte
    bool isFloat() const { return kind == 'F' || kind == 'f'; }
    bool isText() const { return kind == '2' || kind == '3'; }
    int channels() const { return kind == '3' || kind == '6' || kind == 'F' ? 3 : 1; }
};

bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and comments.
void skipSpace(const uint8_t* bytes, size_t size, size_t& at)
{
    while (at < size && (isSpace(bytes[at]) || bytes[at] == '#')) {
        if (bytes[at] == '#')
            while (at < size && bytes[at] != '\n' && bytes[at] != '\r')
                ++at;
        else
            ++at;
    }
}

// A decimal number of at most 9 digits, after white space and comments.
bool readNumber(const uint8_t* bytes, size_t size, size_t& at, uint32_t& value)
{
    skipSpace(bytes, size, at);
    const size_t start = at;
    value = 0;
    while (at < size && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 9)
        value = value * 10 + uint32_t(bytes[at++] - '0');
    return at > start && (at == size || !(bytes[at] >= '0' && bytes[at] <= '9'));
}

// The float map's scale: a non-zero decimal whose sign gives the byte order.
bool readScale(const uint8_t* bytes, size_t size, size_t& at, bool& littleEndianFloats)
{
    skipSpace(bytes, size, at);
    const size_t start = at;
    bool nonZero = false;
    while (at < size && at - start < 32 && std::strchr("0123456789.eE+-", bytes[at]) != nullptr && bytes[at] != 0) {
        nonZero = nonZero || (bytes[at] >= '1' && bytes[at] <= '9');
        ++at;
    }
    littleEndianFloats = at > start && bytes[start] == '-';
    return nonZero;
}

bool readHeader(const uint8_t* bytes, size_t size, PnmHeader& header)
{
    if (size < 3 || bytes[0] != 'P' || std::strchr("2356Ff", bytes[1]) == nullptr || bytes[1] == 0 ||
        !isSpace(bytes[2]))
        return false;
    header.kind = char(bytes[1]);
    size_t at = 2;
    if (!readNumber(bytes, size, at, header.width) || !readNumber(bytes, size, at, header.height))
        return false;
    if (header.isFloat() ? !readScale(bytes, size, at, header.littleEndianFloats)
                         : !readNumber(bytes, size, at, header.largest) || header.largest == 0 ||
                               header.largest > 65535)
        return false;
    // One white space byte ends the header; text samples skip their own.
    if (at >= size || !isSpace(bytes[at]))
        return false;
    header.dataAt = at + 1;
    return true;
}

uint32_t floatTo8(const uint8_t* p, bool littleEndianFloats)
{
    const uint32_t bits = littleEndianFloats ? littleEndian(p, 4) : bigEndian(p, 4);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!(value > 0))
        return 0;  // also not a number
    if (value >= 1)
        return 255;
    return uint32_t(double(value) * 255.0 + 0.5);
}

void decodeFloats(const PnmHeader& header, const uint8_t* bytes, DecodedImage& image)
{
    const size_t channels = size_t(header.channels());
    const size_t rowBytes = size_t{header.width} * channels * 4;
    for (uint32_t y = 0; y < header.height; ++y) {
        const uint8_t* row = bytes + header.dataAt + size_t{header.height - 1 - y} * rowBytes;
        uint32_t* out = image.argb.data() + size_t{y} * header.width;
        for (uint32_t x = 0; x < header.width; ++x, row += channels * 4) {
            const uint32_t red = floatTo8(row, header.littleEndianFloats);
            out[x] = channels == 1 ? argbOf(255, red, red, red)
                                   : argbOf(255, red, floatTo8(row + 4, header.littleEndianFloats),
                                            floatTo8(row + 8, header.littleEndianFloats));
        }
    }
}

// The samples in order, from text or binary, each scaled to 8 bits.
class SampleReader {
public:
    SampleReader(const PnmHeader& header, const uint8_t* bytes, size_t size)
        : header(header), bytes(bytes), size(size), at(header.dataAt), sampleBytes(header.largest > 255 ? 2 : 1)
    {
    }

    // nullptr with the next sample in value, or why there is none.
    const char* next(uint32_t& value)
    {
        uint32_t sample = 0;
        if (header.isText()) {
            if (!readNumber(bytes, size, at, sample))
                return "the PNM file ends, or holds something other than a number, before its last sample";
        } else {
            if (size - at < sampleBytes)
                return "the PNM file ends before its last sample";
            sample = bigEndian(bytes + at, int(sampleBytes));
            at += sampleBytes;
        }
        if (sample > header.largest)
            return "a PNM sample above the largest value its header gives";
        value = scaleTo8(sample, header.largest);
        return nullptr;
    }

private:
    const PnmHeader& header;
    const uint8_t* bytes;
    size_t size;
    size_t at;
    size_t sampleBytes;
};

const char* decodeSamples(const PnmHeader& header, const uint8_t* bytes, size_t size, DecodedImage& image)
{
    // A file too short for its samples is refused before any work.
    // Text takes at least two bytes a sample, a digit and a separator.
    const size_t samples = image.argb.size() * size_t(header.channels());
    const size_t bytesAfter = size - header.dataAt;
    if (header.isText() ? (bytesAfter + 1) / 2 < samples : bytesAfter / (header.largest > 255 ? 2 : 1) < samples)
        return "the PNM file ends before its last sample";
    if (!header.isText() && header.largest == 255) {  // the usual binary map: bytes as they are
        const uint8_t* sample = bytes + header.dataAt;
        const bool grey = header.channels() == 1;
        for (uint32_t& pixel : image.argb) {
            pixel = grey ? argbOf(255, sample[0], sample[0], sample[0]) : argbOf(255, sample[0], sample[1], sample[2]);
            sample += grey ? 1 : 3;
        }
        return nullptr;
    }
    SampleReader reader(header, bytes, size);
    for (uint32_t& pixel : image.argb) {
        uint32_t rgb[3];
        for (int c = 0; c < header.channels(); ++c)
            if (const char* why = reader.next(rgb[c]))
                return why;
        pixel = header.channels() == 1 ? argbOf(255, rgb[0], rgb[0], rgb[0]) : argbOf(255, rgb[0], rgb[1], rgb[2]);
    }
    return nullptr;
}

}  // namespace

bool readPnmInfo(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    PnmHeader header;
    return readHeader(bytes, size, header) && statedSize(info, header.isFloat() ? "PFM" : "PNM", header.width, header.height);
}

const char* decodePnm(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    PnmHeader header;
    if (!readHeader(bytes, size, header) || header.width == 0 || header.height == 0)
        return "not a PNM or PFM file";
    if (header.isFloat() && (size - header.dataAt) / (size_t{header.width} * size_t(header.channels()) * 4) < header.height)
        return "the PFM file ends before its last sample";
    startPicture(image, int(header.width), int(header.height));
    if (!header.isFloat())
        return decodeSamples(header, bytes, size, image);
    decodeFloats(header, bytes, image);
    return nullptr;
}

}  // namespace platform::formats
