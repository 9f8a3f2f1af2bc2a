/*
 * Builds PNG files in memory, starting from unfiltered pixel rows. filterRows puts a filter byte
 * before each row, zlibStream compresses the result, and pngFile cuts that stream into IDAT chunks
 * between the header and the end chunk, with pngChunk framing each one. The caller runs the first
 * two steps and hands over the finished stream; pngFile does not compare it with the header
 * values.
 */
#include "support/png_fixture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

std::vector<uint8_t> zlibStream(const std::vector<uint8_t>& data, int level, int strategy)
{
    z_stream z{};
    // Window bits of 15 ask for the full 32 KiB window with a zlib header and an Adler-32 trailer;
    // a negative count would give raw deflate data, which a PNG cannot hold.
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is the worst case for these settings, so a single Z_FINISH call has room to end
    // the stream.
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Checked only after deflateEnd, so that the throw does not leak zlib's state.
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return out;
}

namespace {

void writeBigEndian(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (24 - 8 * i));
}

}  // namespace

std::vector<uint8_t> pngChunk(const std::string& type, const std::vector<uint8_t>& body)
{
    // The 12 extra bytes are the length, the type and the CRC, four each.
    std::vector<uint8_t> chunk(12 + body.size());
    writeBigEndian(chunk.data(), uint32_t(body.size()));
    std::copy(type.begin(), type.begin() + 4, chunk.begin() + 4);
    std::copy(body.begin(), body.end(), chunk.begin() + 8);
    // The CRC covers the type and the body but not the length, so it starts at offset 4.
    writeBigEndian(chunk.data() + 8 + body.size(), uint32_t(crc32(0, chunk.data() + 4, uInt(body.size() + 4))));
    return chunk;
}

std::vector<uint8_t> pngFile(const PngParts& parts)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The first eight zeros hold the places of width and height, filled in below.
    std::vector<uint8_t> header = {0, 0, 0, 0, 0, 0, 0, 0, parts.bitDepth, parts.colourType, 0, 0, parts.interlace};
    writeBigEndian(header.data(), parts.width);
    writeBigEndian(header.data() + 4, parts.height);
    const auto append = [&png](const std::vector<uint8_t>& chunk) { png.insert(png.end(), chunk.begin(), chunk.end()); };
    append(pngChunk("IHDR", header));
    for (const auto& [type, body] : parts.chunks)
        append(pngChunk(type, body));
    // idatPiece must be above zero for the loop to advance. A stream of 20000 bytes in pieces of
    // 8192 gives chunks of 8192, 8192 and 3616; an empty stream gives no IDAT at all.
    for (size_t at = 0; at < parts.stream.size(); at += parts.idatPiece) {
        const size_t end = std::min(parts.stream.size(), at + parts.idatPiece);
        append(pngChunk("IDAT", std::vector<uint8_t>(parts.stream.begin() + long(at), parts.stream.begin() + long(end))));
    }
    append(pngChunk("IEND", {}));
    return png;
}

std::vector<uint8_t> filterRows(const std::vector<uint8_t>& raw, size_t rowBytes, unsigned stride,
                                const std::vector<uint8_t>& filters)
{
    std::vector<uint8_t> out;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (size_t y = 0; y * rowBytes < raw.size(); ++y) {
        const uint8_t* row = raw.data() + y * rowBytes;
        const uint8_t* above = y == 0 ? zeros.data() : row - rowBytes;
        const uint8_t filter = filters[y % filters.size()];
        out.push_back(filter);
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours come from the unfiltered rows, stride bytes to the left; those outside
            // the picture count as 0.
            const int a = i >= stride ? row[i - stride] : 0, b = above[i], c = i >= stride ? above[i - stride] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Ties go to a, then b, then c, the order a decoder must share. With a=10, b=20, c=18,
            // p is 12 and the distances are 2, 8 and 6, so a is taken.
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const int predicted[5] = {0, a, b, (a + b) / 2, paeth};
            // The difference wraps modulo 256: 3 less a prediction of 5 is stored as 254. A filter
            // byte above 4 is written unchanged but predicts by its remainder, so 7 filters as
            // type 2.
            out.push_back(uint8_t(row[i] - predicted[filter % 5]));
        }
    }
    return out;
}
