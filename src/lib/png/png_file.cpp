/*
 * Decodes a PNG in two stages. The first walks the chunks and gathers header, palette and
 * transparency into one Chunks record, with the image data noted as spans that point into the
 * caller's bytes, which must therefore outlive the decode. The second inflates those spans into
 * one buffer of filtered rows, then undoes and converts each row from the top down, since a row's
 * filter needs the finished row above. Errors travel as string literals, with nullptr for success,
 * until decodePng stores them in image.refusal.
 */
#include "lib/png/png_file.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "lib/image/decode_limit.h"
#include "lib/image/image_info.h"
#include "lib/png/checksums.h"
#include "lib/png/inflate.h"
#include "lib/png/rows.h"

namespace platform::png {

namespace {

uint32_t bigEndian32(const uint8_t* p)
{
    // Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would
    // not fit after moving up 24 bits. The bytes 00 00 00 0D give 13.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A view that owns nothing: it points into the file's bytes or into the joined buffer held by
// decodeChunks.
struct Span {
    const uint8_t* bytes;
    size_t size;
};

// What the chunks say, gathered before the image data is inflated.
struct Chunks {
    uint32_t width = 0, height = 0;
    bool interlaced = false;
    RowFormat format;
    bool hasPalette = false;
    unsigned paletteEntries = 0;
    std::vector<Span> imageData;
    size_t imageDataSize = 0;
    Checksums checksums = Checksums::Checked;
};

// The bit depths each colour type allows, as a bit mask.
unsigned depthsAllowed(unsigned colourType)
{
    switch (colourType) {
    case 0:
        return 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8 | 1u << 16;
    case 3:
        // No 16 here: an index of at most 8 bits cannot reach past the 256 palette entries, and
        // convertAnyRow looks it up without a check.
        return 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8;
    case 2:
    case 4:
    case 6:
        return 1u << 8 | 1u << 16;
    default:
        // An empty mask makes readHeader refuse every depth.
        return 0;
    }
}

const char* readHeader(const uint8_t* data, size_t size, Chunks& chunks)
{
    if (size != 13)
        return "the IHDR chunk is not 13 bytes";
    chunks.width = bigEndian32(data);
    chunks.height = bigEndian32(data + 4);
    if (!imageSizeAllowed(chunks.width, chunks.height))
        return "no picture or a larger one than the game takes";
    const unsigned depth = data[8], colourType = data[9];
    // The depth is a raw byte up to 255, so it is bounded first; shifting by 32 or more would be
    // undefined.
    if (depth > 16 || (depthsAllowed(colourType) & (1u << depth)) == 0)
        return "an unknown colour type or bit depth";
    if (data[10] != 0 || data[11] != 0 || data[12] > 1)
        return "an unknown compression, filter or interlace method";
    chunks.interlaced = data[12] == 1;
    RowFormat& format = chunks.format;
    format.colourType = colourType;
    format.bitDepth = depth;
    format.channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const unsigned pixelBits = format.channels * depth;
    // Rounded up to whole bytes: 10 gray pixels of 1 bit take (10 + 7) / 8 = 2 bytes. The width is
    // widened first so the product is computed in size_t.
    format.rowBytes = (size_t{chunks.width} * pixelBits + 7) / 8;
    // Pixels smaller than a byte look back one byte; 16-bit RGB gives 48 / 8 = 6 and 16-bit RGBA
    // 8, the largest stride.
    format.filterStride = pixelBits < 8 ? 1 : pixelBits / 8;
    for (uint32_t& entry : format.palette)
        entry = 0xFF000000u;
    return nullptr;
}

const char* readPalette(const uint8_t* data, size_t size, Chunks& chunks)
{
    if (size == 0 || size % 3 != 0 || size > 3 * 256)
        return "a PLTE chunk of a size no palette has";
    chunks.hasPalette = true;
    chunks.paletteEntries = unsigned(size / 3);
    // Bytes 12 34 56 become 0xFF123456. Every entry is written opaque, so the alphas of tRNS have
    // to be applied after this.
    for (unsigned i = 0; i < chunks.paletteEntries; ++i)
        chunks.format.palette[i] =
            0xFF000000u | uint32_t{data[3 * i]} << 16 | uint32_t{data[3 * i + 1]} << 8 | data[3 * i + 2];
    return nullptr;
}

// Palette alphas, or the one transparent gray or RGB colour.
const char* readTransparency(const uint8_t* data, size_t size, Chunks& chunks)
{
    RowFormat& format = chunks.format;
    if (format.colourType == 3) {
        if (!chunks.hasPalette || size > chunks.paletteEntries)
            return "a tRNS chunk with more entries than the palette";
        // The size is at most paletteEntries, hence at most 256. Entries that get no alpha here
        // stay opaque.
        for (size_t i = 0; i < size; ++i)
            format.palette[i] = (format.palette[i] & 0x00FFFFFFu) | uint32_t{data[i]} << 24;
        return nullptr;
    }
    const unsigned samples = format.colourType == 0 ? 1 : format.colourType == 2 ? 3 : 0;
    if (samples == 0)
        return nullptr;  // pictures with an alpha channel have no use for one
    if (size != 2 * samples)
        return "a tRNS chunk of the wrong size";
    format.keyed = true;
    // Gray repeats its one sample in all three places, because convertAnyRow compares three
    // samples whatever the colour type. Gray bytes 00 7F set every key to 0x007F.
    for (unsigned i = 0; i < 3; ++i)
        format.key[i] = uint16_t(data[2 * (samples == 3 ? i : 0)] << 8 | data[2 * (samples == 3 ? i : 0) + 1]);
    return nullptr;
}

const char* crcFailure(const uint8_t* type)
{
    if (std::memcmp(type, "IDAT", 4) == 0)
        return "bad CRC in an IDAT chunk";
    if (std::memcmp(type, "IHDR", 4) == 0)
        return "bad CRC in the IHDR chunk";
    if (std::memcmp(type, "PLTE", 4) == 0)
        return "bad CRC in the PLTE chunk";
    if (std::memcmp(type, "IEND", 4) == 0)
        return "bad CRC in the IEND chunk";
    return "bad CRC in an ancillary chunk";
}

// Walks the chunks from the signature to IEND, checking each one's CRC.
const char* readChunks(const uint8_t* bytes, size_t size, Chunks& chunks)
{
    bool headerRead = false;
    for (size_t at = 8;;) {
        // Twelve bytes are the length, type and CRC of an empty chunk. The subtraction cannot
        // wrap: decodePng has made sure of the 8 signature bytes, and the next check keeps at from
        // passing size.
        if (size - at < 12)
            return "the file ends before the IEND chunk";
        const size_t length = bigEndian32(bytes + at);
        // Compared by subtraction, since adding a length read from the file to at could overflow
        // where size_t has 32 bits.
        if (length > size - at - 12)
            return "a chunk runs past the end of the file";
        const uint8_t* const type = bytes + at + 4;
        const uint8_t* const data = type + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4; the
        // stored value follows the data.
        if (chunks.checksums == Checksums::Checked && crc32(0, type, length + 4) != bigEndian32(data + length))
            return crcFailure(type);
        at += 12 + length;
        const char* error = nullptr;
        if (!headerRead) {
            if (std::memcmp(type, "IHDR", 4) != 0)
                return "the first chunk is not IHDR";
            error = readHeader(data, length, chunks);
            headerRead = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            error = readPalette(data, length, chunks);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            error = readTransparency(data, length, chunks);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            chunks.imageData.push_back({data, length});
            chunks.imageDataSize += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // Whatever follows IEND is ignored.
            return nullptr;
        } else if ((type[0] & 0x20) == 0) {
            // A capital first letter has bit 0x20 clear and marks a chunk that decoders must
            // understand. A second IHDR also ends here, while gAMA, whose g is 0x67, is skipped.
            return "an unknown critical chunk";
        }
        if (error != nullptr)
            return error;
    }
}

// The image data's zlib stream in one piece: the chunk's own bytes when
// there is one, else the chunks gathered into joined.
Span imageDataStream(const Chunks& chunks, std::unique_ptr<uint8_t[]>& joined)
{
    if (chunks.imageData.size() == 1)
        return chunks.imageData[0];
    // The null span tells the caller that the allowance is used up. It cannot be confused with
    // empty chunks, because new[] returns a non-null pointer even for zero bytes.
    if (!reserveDecodeBytes(chunks.imageDataSize))
        return {nullptr, 0};
    joined.reset(new uint8_t[chunks.imageDataSize]);
    size_t at = 0;
    for (const Span& span : chunks.imageData) {
        std::memcpy(joined.get() + at, span.bytes, span.size);
        at += span.size;
    }
    return {joined.get(), chunks.imageDataSize};
}

const char* decodeChunks(const Chunks& chunks, DecodedImage& image)
{
    if (chunks.interlaced)
        return "an interlaced PNG; only non-interlaced ones are decoded";
    if (chunks.format.colourType == 3 && !chunks.hasPalette)
        return "a palette picture without a PLTE chunk";
    if (chunks.imageData.empty())
        return "no IDAT chunk";
    const RowFormat& format = chunks.format;
    const size_t stride = format.rowBytes + 1;  // the filter byte first
    const size_t filteredSize = stride * chunks.height;
    // The rows after a row of zeros, which stands above the first, and a
    // byte the row filters may read after the last. Fresh for each picture:
    // the allocator hands a thread the same memory again, while buffers
    // kept by each decode thread would only add to the peak.
    if (!reserveDecodeBytes(format.rowBytes + filteredSize + 1))
        return DecodeOverAllowance;
    // Two rows of two 8-bit RGB pixels need 6 + 2 * 7 + 1 = 21 bytes. The memory starts out unset,
    // and only the row of zeros is cleared below.
    const std::unique_ptr<uint8_t[]> inflated(new uint8_t[format.rowBytes + filteredSize + 1]);
    uint8_t* const rows = inflated.get();
    std::memset(rows, 0, format.rowBytes);
    std::unique_ptr<uint8_t[]> joined;
    const Span stream = imageDataStream(chunks, joined);
    if (stream.bytes == nullptr)
        return DecodeOverAllowance;
    const InflateResult result =
        inflateZlib(stream.bytes, stream.size, rows + format.rowBytes, filteredSize, chunks.checksums);
    if (result.error != nullptr)
        return result.error;
    // inflateZlib does not count a short stream as an error. Without this check the loop below
    // would read rows that were never filled.
    if (result.written != filteredSize)
        return "the image data ends before the last row";
    // The picture and a row of texels: counted before they are allocated.
    if (!reserveDecodeBytes((size_t{chunks.width} * chunks.height + chunks.width) * sizeof(uint32_t)))
        return DecodeOverAllowance;
    // Each row undone and converted while it is in the cache, into a row of
    // texels appended to the picture: the picture's memory is written once,
    // not cleared first.
    image.argb.reserve(size_t{chunks.width} * chunks.height);
    const std::unique_ptr<uint32_t[]> texels(new uint32_t[chunks.width]);
    const uint8_t* prior = rows;
    for (uint32_t y = 0; y < chunks.height; ++y) {
        uint8_t* const row = rows + format.rowBytes + y * stride;
        if (!unfilterRow(row[0], row + 1, prior, format.rowBytes, format.filterStride))
            return "an unknown filter type";
        convertRow(format, row + 1, texels.get(), chunks.width);
        image.argb.insert(image.argb.end(), texels.get(), texels.get() + chunks.width);
        // Past the filter byte, so that prior lines up with the next row's data. Converting leaves
        // the undone bytes as they are, ready to serve as the row above.
        prior = row + 1;
    }
    image.width = int(chunks.width);
    image.height = int(chunks.height);
    return nullptr;
}

}  // namespace

bool decodePng(const uint8_t* bytes, size_t size, DecodedImage& image, Checksums checksums)
{
    // Emptied first because decodeChunks appends its rows to argb.
    image = DecodedImage{};
    const char* error = nullptr;
    try {
        Chunks chunks;
        chunks.checksums = checksums;
        // The size is tested first, so memcmp never reads past a shorter file.
        error = size < 8 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0 ? "not a PNG file"
                                                                             : readChunks(bytes, size, chunks);
        if (error == nullptr)
            error = decodeChunks(chunks, image);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    if (error != nullptr) {
        // A failure halfway, such as an unknown filter type in a later row, leaves rows already
        // appended; they are dropped before the reason is set.
        image = DecodedImage{};
        image.refusal = error;
        return false;
    }
    return true;
}

}  // namespace platform::png
