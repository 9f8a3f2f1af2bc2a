/*
 * Decodes a PNG to pixels, filters and compresses those pixels anew, and puts the resulting stream
 * back among the file's other chunks. refilteredPng drives the steps: the decoder vets the input
 * first, chunksOf then cuts it into pieces, and filteredRows and compressed build the new image
 * data. The chunk list points into the caller's bytes, so these must stay unchanged until
 * withImageData has copied them. The result is decoded again and compared before it is handed out;
 * a step that fails gives back the input instead.
 */
#include "tools/tadpack/refilter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/png/png_file.h"

namespace {

// The first byte is widened before its shift because as a plain int a value of 128 or more would
// run into the sign bit. Bytes 00 00 01 02 give 258.
uint32_t bigEndian32(const uint8_t* at) { return uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

void appendBigEndian32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// A chunk of the file: its type and body (the checksum is written anew).
struct Chunk {
    std::string type;
    const uint8_t* body;
    uint32_t length;
};

// The chunks after the signature; empty when the file is not a whole PNG
// (the decoder has checked it by then, so this only finds the pieces).
std::vector<Chunk> chunksOf(const std::vector<uint8_t>& png)
{
    std::vector<Chunk> chunks;
    // Starts past the 8-byte signature. The 12 bytes are a chunk's length, type and checksum, so
    // the loop condition also keeps the subtraction below from wrapping.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian32(&png[at]);
        if (length > png.size() - at - 12)
            return {};
        // The body stays a pointer into png, valid even at length 0 because the checksum still
        // follows it.
        chunks.push_back(Chunk{std::string(reinterpret_cast<const char*>(&png[at + 4]), 4), &png[at + 8], length});
        at += 12 + size_t{length};
    }
    return chunks;
}

// Filters one row by type against the row above (zeros above the first).
void filterRow(unsigned type, const uint8_t* row, const uint8_t* above, size_t size, unsigned stride, uint8_t* out)
{
    for (size_t i = 0; i < size; ++i) {
        const uint8_t left = i >= stride ? row[i - stride] : 0;
        // The difference wraps modulo 256, which the decoder's addition undoes: 3 after 5 is
        // stored as 254. It is taken from the unfiltered row, so out must not overlap row.
        out[i] = uint8_t(row[i] - (type == 1 ? left : type == 2 ? above[i] : 0));
    }
}

// The usual guess at what compresses best: the least sum of the filtered
// bytes taken as signed.
unsigned cheapFilterFor(const uint8_t* row, const uint8_t* above, size_t size, unsigned stride, uint8_t* scratch)
{
    unsigned best = 0;
    uint64_t bestSum = UINT64_MAX;
    // For two RGB pixels 10 20 30 and 11 21 31 in the first row, None sums to 123, Sub to
    // 10+20+30+1+1+1 = 63 and Up to 123, so Sub wins. On a tie the lower type stays, as the
    // comparison is strict.
    for (unsigned type : {0u, 1u, 2u}) {
        filterRow(type, row, above, size, stride, scratch);
        uint64_t sum = 0;
        for (size_t i = 0; i < size; ++i)
            sum += uint64_t(std::abs(int(int8_t(scratch[i]))));
        if (sum < bestSum)
            best = type, bestSum = sum;
    }
    return best;
}

// The picture's samples row by row, from its decoded texels.
std::vector<uint8_t> samplesOf(const platform::DecodedImage& image, unsigned channels)
{
    std::vector<uint8_t> samples;
    samples.reserve(image.argb.size() * channels);
    // Texels hold alpha in the top byte, then red, green and blue, while PNG wants red first and
    // alpha last.
    for (uint32_t texel : image.argb) {
        samples.push_back(uint8_t(texel >> 16));
        samples.push_back(uint8_t(texel >> 8));
        samples.push_back(uint8_t(texel));
        if (channels == 4)
            samples.push_back(uint8_t(texel >> 24));
    }
    return samples;
}

std::vector<uint8_t> filteredRows(const std::vector<uint8_t>& samples, size_t rowBytes, size_t height, unsigned stride)
{
    // A filtered row is one byte longer than its samples, for the filter type in front: two RGBA
    // pixels make 8 bytes, so the second row starts at 9.
    std::vector<uint8_t> filtered((rowBytes + 1) * height), zeros(rowBytes, 0), scratch(rowBytes);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = &samples[y * rowBytes];
        const uint8_t* above = y > 0 ? row - rowBytes : zeros.data();
        uint8_t* out = &filtered[y * (rowBytes + 1)];
        out[0] = uint8_t(cheapFilterFor(row, above, rowBytes, stride, scratch.data()));
        // Filtered once more, since scratch holds the last type tried, not necessarily the chosen
        // one.
        filterRow(out[0], row, above, rowBytes, stride, out + 1);
    }
    return filtered;
}

std::vector<uint8_t> compressed(const std::vector<uint8_t>& data)
{
    // compressBound gives room for the worst case; compress2 then overwrites size with the length
    // really used. A successful stream has at least its zlib header, so an empty vector can stand
    // for failure.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

void appendChunk(std::vector<uint8_t>& out, const std::string& type, const uint8_t* body, uint32_t length)
{
    appendBigEndian32(out, length);
    const size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body, body + length);
    // The checksum covers type and body but not the length field, hence length + 4. The start is
    // kept as an index because the inserts may move the vector's storage.
    appendBigEndian32(out, uint32_t(crc32(0, &out[typeAt], uInt(length + 4))));
}

// The file with its image data replaced by stream.
std::vector<uint8_t> withImageData(const std::vector<uint8_t>& png, const std::vector<Chunk>& chunks,
                                   const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> out(png.begin(), png.begin() + 8);
    bool written = false;
    for (const Chunk& chunk : chunks) {
        // The first IDAT is swapped for the whole new stream and later ones are dropped, so the
        // stream is not written twice.
        if (chunk.type != "IDAT")
            appendChunk(out, chunk.type, chunk.body, chunk.length);
        else if (!written)
            appendChunk(out, "IDAT", stream.data(), uint32_t(stream.size()));
        written = written || chunk.type == "IDAT";
    }
    return out;
}

}  // namespace

std::vector<uint8_t> refilteredPng(const std::vector<uint8_t>& png, double allowedGrowth)
{
    platform::DecodedImage image;
    if (!platform::png::decodePng(png.data(), png.size(), image))
        return png;
    const std::vector<Chunk> chunks = chunksOf(png);
    // The length check must come before the fields below are read, the last of them being byte 12.
    if (chunks.empty() || chunks.front().type != "IHDR" || chunks.front().length != 13)
        return png;
    const uint8_t* header = chunks.front().body;
    const unsigned depth = header[8], colourType = header[9], interlace = header[12];
    const bool keyed = std::any_of(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.type == "tRNS"; });
    if (depth != 8 || (colourType != 2 && colourType != 6) || interlace != 0 || keyed)
        return png;
    const unsigned channels = colourType == 6 ? 4 : 3;
    const size_t rowBytes = size_t(image.width) * channels;
    const std::vector<uint8_t> stream =
        compressed(filteredRows(samplesOf(image, channels), rowBytes, size_t(image.height), channels));
    if (stream.empty())
        return png;
    std::vector<uint8_t> refiltered = withImageData(png, chunks, stream);
    platform::DecodedImage again;
    const bool same = platform::png::decodePng(refiltered.data(), refiltered.size(), again) &&
                      again.width == image.width && again.height == image.height && again.argb == image.argb;
    // With a limit of 1.03 a 1000-byte file may become at most 1030 bytes.
    if (!same || double(refiltered.size()) > allowedGrowth * double(png.size()))
        return png;
    return refiltered;
}
