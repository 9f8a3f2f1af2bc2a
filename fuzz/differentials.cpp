// The game's inflater against zlib's, and its PNG reader against libpng, on
// the same input: the same bytes or pixels, the same refusals. zlib and
// libpng are test packages; the game links neither.
#include "targets.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "lib/png/inflate.h"
#include "lib/png/png_file.h"

namespace {

// Caps the room that fuzzInflate gives a raw stream, which is otherwise 8 * size + 64 bytes. The
// cap takes over once the input passes 131064 bytes, since 8 * 131064 + 64 is exactly 1 << 20.
constexpr size_t MostOutput = size_t{1} << 20;

// Both inflaters into out of room bytes: both refuse the stream, or both
// take it and write the same bytes.
bool inflatesAlike(const uint8_t* stream, size_t size, size_t room)
{
    // The spare byte keeps data() non-null when room is 0: zlib reports a stream error for a null
    // next_out, whatever the stream holds. Both inflaters are still told only room.
    std::vector<uint8_t> ours(room + 1), theirs(room + 1);
    const platform::png::InflateResult result = platform::png::inflateZlib(stream, size, ours.data(), room);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(stream);
    z.avail_in = uInt(size);
    z.next_out = theirs.data();
    z.avail_out = uInt(room);
    // With Z_FINISH in a single call, Z_STREAM_END means that the whole stream was read, its
    // checksum matched and the output fitted. A stream that needs more than room bytes therefore
    // counts as refused, and the game's inflater must refuse it too.
    const bool zlibTakes = inflate(&z, Z_FINISH) == Z_STREAM_END;
    const size_t zlibWrote = z.total_out;
    inflateEnd(&z);
    if ((result.error == nullptr) != zlibTakes)
        return false;
    // After a shared refusal the partial output is not compared, as the two may stop at different
    // points.
    return !zlibTakes || (result.written == zlibWrote && std::memcmp(ours.data(), theirs.data(), zlibWrote) == 0);
}

// The rest of the input compressed by zlib with the level, strategy, window
// and memory the first bytes choose, cut where the fourth says (or whole).
std::vector<uint8_t> compressedByZlib(const uint8_t* bytes, size_t size, std::vector<uint8_t>& data)
{
    // A first byte of 37 gives level 7 and strategy 3, and a second byte of 20 gives window bits
    // 15 and memory level 3. The caller must pass at least 3 bytes; with exactly 3 the data is
    // empty.
    const int level = bytes[0] % 10;
    const int strategy = bytes[0] / 10 % 5;  // default, filtered, Huffman only, RLE, fixed
    const int windowBits = 9 + bytes[1] % 7;
    const int memLevel = 1 + bytes[1] / 7 % 9;
    data.assign(bytes + 3, bytes + size);
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, windowBits, memLevel, strategy) != Z_OK)
        return {};
    // deflateBound covers the worst case for these parameters, so the one deflate call below can
    // finish the stream without a loop.
    std::vector<uint8_t> stream(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = data.data();
    z.avail_in = uInt(data.size());
    z.next_out = stream.data();
    z.avail_out = uInt(stream.size());
    deflate(&z, Z_FINISH);
    stream.resize(z.total_out);
    deflateEnd(&z);
    // 128 keeps half of the stream. Any value but 0 drops at least one byte, so the end of the
    // checksum is lost and both inflaters should refuse.
    if (bytes[2] != 0)
        stream.resize(stream.size() * bytes[2] / 256);
    return stream;
}

// A PNG that libpng and the game's reader both take, made from the input:
// its colour type, depth, size, palette, transparency and every row's
// filter and bytes.
struct MadePng {
    std::vector<uint8_t> file;
    uint32_t width = 0, height = 0;
};

// Deals out the input a byte at a time and then zeros without end, so madePng can build a complete
// file from any input. An empty input gives a 1 by 1 gray picture of depth 1.
class InputBytes {
public:
    InputBytes(const uint8_t* bytes, size_t size) : at(bytes), end(bytes + size) {}
    uint8_t next() { return at < end ? *at++ : 0; }

private:
    const uint8_t* at;
    const uint8_t* end;
};

// Appends the length, type, body and CRC as PNG lays them out, numbers high byte first. The CRC
// covers the type and the body but not the length, hence start and the 4 added to the body's size.
void appendChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& body)
{
    const auto put32 = [&file](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(uint8_t(value >> shift));
    };
    put32(uint32_t(body.size()));
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), body.begin(), body.end());
    put32(uint32_t(crc32(0, file.data() + start, uInt(body.size() + 4))));
}

// Input bytes are used in a fixed order: colour type, depth, width, height, options, then palette
// or transparency, then rows. Changing that order changes the picture each corpus file stands for.
// The options byte serves several choices: palette size, transparency (0x80) and compression
// level.
MadePng madePng(const uint8_t* bytes, size_t size)
{
    InputBytes input(bytes, size);
    const uint8_t colourTypes[] = {0, 2, 3, 4, 6};
    const uint8_t colourType = colourTypes[input.next() % 5];
    const std::vector<uint8_t> depths = colourType == 0   ? std::vector<uint8_t>{1, 2, 4, 8, 16}
                                        : colourType == 3 ? std::vector<uint8_t>{1, 2, 4, 8}
                                                          : std::vector<uint8_t>{8, 16};
    const uint8_t depth = depths[input.next() % depths.size()];
    MadePng made;
    made.width = 1 + input.next() % 48;
    made.height = 1 + input.next() % 48;
    const uint8_t options = input.next();
    const unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // Rounded up to whole bytes: 5 pixels of 2 bits are 10 bits, so 2 bytes.
    const size_t rowBytes = (size_t{made.width} * channels * depth + 7) / 8;
    std::vector<uint8_t>& file = made.file;
    file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(file, "IHDR", {uint8_t(made.width >> 24), uint8_t(made.width >> 16), uint8_t(made.width >> 8),
                               uint8_t(made.width), uint8_t(made.height >> 24), uint8_t(made.height >> 16),
                               uint8_t(made.height >> 8), uint8_t(made.height), depth, colourType, 0, 0, 0});
    if (colourType == 3) {
        // From 1 entry to as many as the depth can index: options 0x85 at depth 2 gives 1 + 133 %
        // 4 = 2. The rows are not held to that count, so a pixel may name an entry past the
        // palette's end.
        const unsigned entries = 1 + options % (1u << depth);
        std::vector<uint8_t> palette(3 * entries);
        for (uint8_t& value : palette)
            value = input.next();
        appendChunk(file, "PLTE", palette);
        if (options & 0x80) {
            std::vector<uint8_t> alphas(1 + input.next() % entries);
            for (uint8_t& value : alphas)
                value = input.next();
            appendChunk(file, "tRNS", alphas);
        }
    } else if ((colourType == 0 || colourType == 2) && (options & 0x80)) {
        // Keeps the key within the sample range, 0 to 3 at depth 2, though each sample is stored
        // in two bytes at every depth.
        const unsigned mask = depth == 16 ? 0xFFFF : (1u << depth) - 1;
        std::vector<uint8_t> key;
        for (unsigned i = 0; i < (colourType == 2 ? 3u : 1u); ++i) {
            const unsigned value = (unsigned{input.next()} << 8 | input.next()) & mask;
            key.push_back(uint8_t(value >> 8));
            key.push_back(uint8_t(value));
        }
        appendChunk(file, "tRNS", key);
    }
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < made.height; ++y) {
        // Each row starts with its filter byte, held to the five filters PNG defines so that the
        // file stays valid.
        rows.push_back(input.next() % 5);
        for (size_t x = 0; x < rowBytes; ++x)
            rows.push_back(input.next());
    }
    // Goes into compress2 as the buffer's capacity and comes back as the length written, which the
    // resize then uses.
    uLongf streamSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> stream(streamSize);
    compress2(stream.data(), &streamSize, rows.data(), uLong(rows.size()), options % 10);
    stream.resize(streamSize);
    appendChunk(file, "IDAT", stream);
    appendChunk(file, "IEND", {});
    return made;
}

struct MemoryReader {
    const uint8_t* at;
    size_t left;
};

// libpng expects exactly count bytes; on a shortage png_error does not return but jumps to the
// setjmp in libpngArgb.
void readFromMemory(png_structp png, png_bytep to, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->left)
        png_error(png, "read past the end");
    std::memcpy(to, reader->at, count);
    reader->at += count;
    reader->left -= count;
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng's pixels as the game's ARGB: palette and low depths expanded,
// tRNS to alpha, 16 bits to their high byte, gray to RGB, opaque alpha
// added. Empty when libpng refuses the file.
std::vector<uint32_t> libpngArgb(const std::vector<uint8_t>& file, uint32_t width, uint32_t height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {};
    }
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    std::vector<png_bytep> rowPointers(height);
    MemoryReader reader{file.data(), file.size()};
    // Any libpng error below lands here. The buffers are built before this point and argb only
    // after the last libpng call, so no jump skips a vector's destructor.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // Checked before any row is read, because libpng writes rows straight into rgba, which has
    // room for just four bytes a pixel.
    if (png_get_rowbytes(png, info) != size_t{width} * 4)
        png_error(png, "not four bytes a pixel");
    for (uint32_t y = 0; y < height; ++y)
        rowPointers[y] = rgba.data() + size_t{y} * width * 4;
    png_read_image(png, rowPointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::vector<uint32_t> argb(size_t{width} * height);
    // The bytes 10 20 30 FF (hex, in RGBA order) become 0xFF102030.
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = uint32_t{rgba[4 * i + 3]} << 24 | uint32_t{rgba[4 * i]} << 16 | uint32_t{rgba[4 * i + 1]} << 8 |
                  rgba[4 * i + 2];
    return argb;
}

}  // namespace

bool fuzzInflate(const uint8_t* bytes, size_t size)
{
    if (size < 4)
        return true;
    // Odd first byte: the rest is a stream of its own; even: data zlib compresses.
    if (bytes[0] & 1)
        return inflatesAlike(bytes + 1, size - 1, std::min(MostOutput, 8 * size + 64));
    std::vector<uint8_t> data;
    const std::vector<uint8_t> stream = compressedByZlib(bytes + 1, size - 1, data);
    // The room is exactly the length of the original data, so an uncut stream must fill it to the
    // last byte.
    return inflatesAlike(stream.data(), stream.size(), data.size());
}

bool fuzzPng(const uint8_t* bytes, size_t size)
{
    const MadePng made = madePng(bytes, size);
    const std::vector<uint32_t> theirs = libpngArgb(made.file, made.width, made.height);
    platform::DecodedImage ours;
    const bool taken = platform::png::decodePng(made.file.data(), made.file.size(), ours);
    // madePng aims only at valid files, so a refusal by either reader is a failure even if both
    // refuse. Width and height are at least 1, so an empty result can only mean that libpng gave
    // no picture.
    return taken && !theirs.empty() && ours.width == int(made.width) && ours.height == int(made.height) &&
           ours.argb == theirs;
}
