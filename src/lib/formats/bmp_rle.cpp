// Run-length coded BMP pixels (RLE8 for 8-bit, RLE4 for 4-bit pictures):
// pairs of bytes, a count and a colour index (RLE4: two indices taken in
// turn), or an escape: 0, 0 ends the row; 0, 1 ends the picture; 0, 2 moves
// right and up by the next two bytes; 0, n copies the next n indices
// literally, padded to an even number of bytes. Pixels the codes skip stay
// opaque black. Rows run bottom-up, or top-down for a negative height.
// Widths stay below 2^16 (the size caps), so no sum here overflows.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "lib/formats/format_bytes.h"
#include "lib/formats/formats.h"

namespace platform::formats {

namespace {

struct RunLengthBmp {
    uint32_t width = 0, height = 0;
    bool topDown = false, fourBit = false;
    std::vector<uint32_t> colours;
    const uint8_t* codes = nullptr;
    const uint8_t* end = nullptr;
};

const char* readHeader(const uint8_t* bytes, size_t size, RunLengthBmp& bmp)
{
    if (size < 54 || littleEndian(bytes + 14, 4) < 40)
        return "not a run-length BMP file";
    const uint32_t headerBytes = littleEndian(bytes + 14, 4);
    const int32_t height = int32_t(littleEndian(bytes + 22, 4));
    bmp.width = littleEndian(bytes + 18, 4);
    bmp.height = uint32_t(std::abs(int64_t{height}));
    bmp.topDown = height < 0;
    bmp.fourBit = littleEndian(bytes + 30, 4) == 2;
    const uint32_t pixelsAt = littleEndian(bytes + 10, 4);
    const uint32_t listed = littleEndian(bytes + 46, 4);
    const uint32_t entries = listed == 0 || listed > (bmp.fourBit ? 16u : 256u) ? (bmp.fourBit ? 16u : 256u) : listed;
    const uint64_t tableAt = uint64_t{14} + headerBytes;
    if (tableAt > size || (size - tableAt) / 4 < (listed == 0 ? 1 : entries))
        return "the BMP file ends inside its colour table";
    const size_t present = std::min<size_t>(entries, (size - tableAt) / 4);
    for (size_t i = 0; i < present; ++i) {
        const uint8_t* entry = bytes + tableAt + 4 * i;
        bmp.colours.push_back(argbOf(255, entry[2], entry[1], entry[0]));
    }
    if (pixelsAt >= size)
        return "the BMP file ends before its pixels";
    bmp.codes = bytes + pixelsAt;
    bmp.end = bytes + size;
    return nullptr;
}

class RunLengthDecoder {
public:
    RunLengthDecoder(const RunLengthBmp& bmp, DecodedImage& image) : bmp(bmp), image(image) {}

    const char* run()
    {
        const uint8_t* at = bmp.codes;
        while (true) {
            if (bmp.end - at < 2)
                return y >= bmp.height ? nullptr : "the BMP's run-length codes end before its last row";
            const uint32_t count = at[0], value = at[1];
            at += 2;
            if (count > 0) {
                if (const char* why = put(count, [value, this](uint32_t i) { return nibbleOrByte(value, i); }))
                    return why;
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                return nullptr;
            } else if (value == 2) {
                if (bmp.end - at < 2)
                    return "the BMP's run-length codes end inside a move";
                x += at[0];
                y += at[1];
                at += 2;
                if (x > storedRowPixels() || y > bmp.height)
                    return "a BMP run-length move beyond the picture";
            } else if (const char* why = literal(at, value)) {
                return why;
            }
        }
    }

private:
    const RunLengthBmp& bmp;
    DecodedImage& image;
    uint32_t x = 0, y = 0;

    uint32_t nibbleOrByte(uint32_t value, uint32_t i) const
    {
        return bmp.fourBit ? (i % 2 == 0 ? value >> 4 : value & 15) : value;
    }

    // count pixels from the indices index(0), index(1), ... at the position.
    // Encoders code whole stored rows, which are padded to four bytes: a
    // run may reach into the padding, whose pixels are dropped, no further.
    uint32_t storedRowPixels() const
    {
        return bmp.fourBit ? (bmp.width * 4 + 31) / 32 * 8 : (bmp.width + 3) / 4 * 4;
    }

    template <typename Index>
    const char* put(uint32_t count, Index index)
    {
        if (y >= bmp.height || count > storedRowPixels() - x)
            return "a BMP run-length code runs past its row";
        const uint32_t row = bmp.topDown ? y : bmp.height - 1 - y;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t colour = index(i);
            if (colour >= bmp.colours.size())
                return "a BMP colour index outside its colour table";
            if (x + i < bmp.width)
                image.argb[size_t{row} * bmp.width + x + i] = bmp.colours[colour];
        }
        x += count;
        return nullptr;
    }

    const char* literal(const uint8_t*& at, uint32_t count)
    {
        const size_t bytes = bmp.fourBit ? (count + 1) / 2 : count;
        const size_t padded = bytes + bytes % 2;
        if (size_t(bmp.end - at) < padded)
            return "the BMP's run-length codes end inside a literal run";
        const uint8_t* literal = at;
        at += padded;
        return put(count, [literal, this](uint32_t i) {
            return bmp.fourBit ? nibbleOrByte(literal[i / 2], i) : literal[i];
        });
    }
};

}  // namespace

bool bmpIsRunLength(const uint8_t* bytes, size_t size)
{
    if (size < 34 || bytes[0] != 'B' || bytes[1] != 'M' || littleEndian(bytes + 14, 4) < 40)
        return false;
    const uint32_t compression = littleEndian(bytes + 30, 4), bits = littleEndian(bytes + 28, 2);
    return (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
}

const char* decodeBmpRunLength(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    RunLengthBmp bmp;
    if (!bmpIsRunLength(bytes, size))
        return "not a run-length BMP file";
    if (const char* why = readHeader(bytes, size, bmp))
        return why;
    // Four bytes of codes move up at most 255 rows.
    if ((size_t(bmp.end - bmp.codes) / 4 + 1) * 255 < bmp.height)
        return "the BMP's run-length codes are too short for its picture";
    startPicture(image, int(bmp.width), int(bmp.height));
    return RunLengthDecoder(bmp, image).run();
}

}  // namespace platform::formats
