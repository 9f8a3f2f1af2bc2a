// The game's PNG reader and its inflater: every colour type and bit depth
// through every row filter, each kind of deflate block, and the clear
// refusal of files that are corrupt, cut short or not decoded.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lib/png/checksums.h"
#include "lib/png/inflate.h"
#include "platform/platform.h"
#include "support/png_fixture.h"

namespace {

using platform::png::inflateZlib;
using platform::png::InflateResult;

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// platform. Such bytes hold few repeats and hardly compress.
std::vector<uint8_t> randomBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

// Text-like bytes: words from a small vocabulary, so matches of every length
// and distance mix with literals.
std::vector<uint8_t> wordyBytes(size_t size, uint32_t seed)
{
    const char* const words[] = {"gloam ", "hall ", "lantern ", "door ", "the ", "Yomika ", "walks\n", "a ", "dark "};
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    while (bytes.size() < size) {
        const char* word = words[random() % std::size(words)];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
    }
    // The loop adds whole words and may overshoot, so the last word is cut to give exactly the
    // size asked for.
    bytes.resize(size);
    return bytes;
}

// Repeats of a short pattern: copies from 1 to 7 bytes back.
std::vector<uint8_t> patternBytes(size_t size)
{
    std::vector<uint8_t> bytes;
    // The period goes 1 to 7 and round again, with up to 600 bytes for each. Period 3 repeats 3,
    // 43, 83; the largest value, 6 * 40 + 7 = 247, still fits a byte.
    for (size_t period = 1; bytes.size() < size; period = period % 7 + 1)
        for (size_t i = 0; i < 600 && bytes.size() < size; ++i)
            bytes.push_back(uint8_t(i % period * 40 + period));
    return bytes;
}

// A random half that comes back 30000 bytes later: copies from near the
// window's far end.
std::vector<uint8_t> farRepeat()
{
    std::vector<uint8_t> bytes = randomBytes(30000, 7);
    // The copy is needed because inserting a vector's own range into itself is not allowed:
    // growing it would invalidate the iterators being read.
    const std::vector<uint8_t> copy = bytes;
    bytes.insert(bytes.end(), copy.begin(), copy.end());
    return bytes;
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> data;
    // Level and strategy are zlib's, and together with the data they steer which kinds of block
    // the stream is made of.
    int level;
    int strategy;
};

TEST(Inflate, EveryKindOfBlockInflatesToItsData)
{
    // Level 0 stores the data as it is, and 150000 bytes need several blocks since one holds at
    // most 65535. Z_FIXED rules out dynamic codes, and Z_RLE limits matches to a distance of one.
    // The far repeat lies 30000 bytes back, within deflate's window of 32768.
    const StreamCase cases[] = {
        {"empty", {}, 6, Z_DEFAULT_STRATEGY},
        {"stored blocks", randomBytes(150000, 1), 0, Z_DEFAULT_STRATEGY},
        {"fixed codes", wordyBytes(40000, 2), 6, Z_FIXED},
        {"dynamic codes", wordyBytes(200000, 3), 9, Z_DEFAULT_STRATEGY},
        {"dynamic codes, few matches", randomBytes(20000, 4), 9, Z_DEFAULT_STRATEGY},
        {"short distances", patternBytes(50000), 9, Z_DEFAULT_STRATEGY},
        {"runs of one byte", patternBytes(50000), 9, Z_RLE},
        {"far distances", farRepeat(), 9, Z_DEFAULT_STRATEGY},
        {"fast level", wordyBytes(100000, 5), 1, Z_DEFAULT_STRATEGY},
    };
    for (const StreamCase& c : cases) {
        const std::vector<uint8_t> stream = zlibStream(c.data, c.level, c.strategy);
        // One spare byte gives even the empty case a real buffer. It is removed before the
        // comparison, which needs equal sizes.
        std::vector<uint8_t> out(c.data.size() + 1, 0xEE);
        const InflateResult result = inflateZlib(stream.data(), stream.size(), out.data(), c.data.size());
        EXPECT_EQ(result.error, nullptr) << c.name << ": " << result.error;
        EXPECT_EQ(result.written, c.data.size()) << c.name;
        out.pop_back();
        EXPECT_TRUE(out == c.data) << c.name;
        if (c.data.empty())
            continue;
        // One byte less room than the data needs: refused, nothing written past it.
        std::vector<uint8_t> tight(c.data.size(), 0);
        // The buffer is a byte longer than the size passed, so a write past the limit lands in
        // tight.back() and shows there.
        const InflateResult cramped = inflateZlib(stream.data(), stream.size(), tight.data(), tight.size() - 1);
        // A fatal check, because the next line builds a string from the error and must not be
        // given a null pointer.
        ASSERT_NE(cramped.error, nullptr) << c.name;
        EXPECT_NE(std::string(cramped.error).find("longer than"), std::string::npos) << c.name;
        EXPECT_EQ(tight.back(), 0) << c.name;
    }
}

TEST(Checksums, CrcMatchesZlibAtEveryLengthAndAlignment)
{
    const std::vector<uint8_t> bytes = randomBytes(4096 + 16, 21);
    // Starts at offsets 0, 5, 10 and 15, with every length up to 300 and then steps of 257 up to
    // 3898. The 16 extra bytes keep the furthest read inside the buffer.
    for (size_t offset = 0; offset < 16; offset += 5)
        for (size_t size = 0; size <= 4096; size += size < 300 ? 1 : 257) {
            const uint8_t* at = bytes.data() + offset;
            // A start value other than zero also checks that a CRC can be carried on from an
            // earlier piece, as zlib's can.
            const uint32_t expected = uint32_t(crc32(0x12345678u, at, uInt(size)));
            ASSERT_EQ(platform::png::crc32(0x12345678u, at, size), expected) << offset << " + " << size;
            ASSERT_EQ(platform::png::crc32ByTables(0x12345678u, at, size), expected) << offset << " + " << size;
        }
}

// Bits of a hand-made deflate stream, first bit lowest.
struct BitWriter {
    // Starts with a valid two-byte zlib header: 0x7801 is a multiple of 31, as the header check
    // demands.
    std::vector<uint8_t> bytes = {0x78, 0x01};
    // Bits not yet written out. Between calls there are fewer than 8, in the low end, and count
    // says how many.
    uint32_t held = 0;
    int count = 0;
    // Adds the value above the bits already held, then writes out each full byte. The value must
    // have no bits beyond the given number, or they would mix with the next ones. For example,
    // put(1, 1) and then put(1, 2) leave binary 011 held, with count 3.
    void put(uint32_t value, int bits)
    {
        held |= value << count;
        for (count += bits; count >= 8; count -= 8, held >>= 8)
            bytes.push_back(uint8_t(held));
    }
    void putCode(uint32_t code, int bits)  // Huffman codes go most significant bit first
    {
        // Sends the code one bit at a time from the top, because put alone would write its lowest
        // bit first.
        for (int i = bits - 1; i >= 0; --i)
            put((code >> i) & 1, 1);
    }
    std::vector<uint8_t> finish(uint32_t adler)
    {
        // The checksum starts on a whole byte, so zero bits fill the last one: 3 held bits get 5
        // more.
        if (count > 0)
            put(0, 8 - count);
        // The Adler-32 is stored highest byte first, unlike the bits of the deflate data.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(adler >> shift));
        return bytes;
    }
};

std::vector<uint8_t> copyBeforeTheStart()
{
    BitWriter w;
    w.put(1, 1), w.put(1, 2);  // the last block, fixed codes
    // In the fixed code, literals 0 to 143 have 8-bit codes starting at 0x30, so 'A', 65, is sent
    // as 0x71.
    w.putCode(0x30 + 'A', 8);  // literal 'A'
    w.putCode(1, 7);           // length 3
    w.putCode(1, 5);           // distance 2: one byte before the first
    w.putCode(0, 7);           // end of block
    // The checksum is not the right one for this data, which does not matter as the copy has to be
    // refused before it is reached.
    return w.finish(0);
}

std::vector<uint8_t> badStoredLength()
{
    // After the header, 0x01 marks a last, stored block. LEN is 0x0005, whose complement 0xFFFA
    // would be stored as FA FF; here it reads FA FE, a single bit off.
    std::vector<uint8_t> stream = {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFE, 'h', 'e', 'l', 'l', 'o'};
    return stream;  // NLEN is not the complement of LEN
}

std::vector<uint8_t> withFlippedByte(std::vector<uint8_t> bytes, size_t fromEnd)
{
    // fromEnd counts from 1 for the last byte; 0 would index past the end. The vector is taken by
    // value, so the caller's stream stays intact.
    bytes[bytes.size() - fromEnd] ^= 0x10;
    return bytes;
}

TEST(Inflate, CorruptStreamsAreRefusedWithTheReason)
{
    const std::vector<uint8_t> good = zlibStream(wordyBytes(5000, 9), 9, Z_DEFAULT_STRATEGY);
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        const char* reason;
    };
    // Each stream is right up to the fault it is named for, so the reason can be told apart.
    // 0x78BB, for instance, passes the header's check modulo 31 and is refused only for its
    // dictionary flag, and 0x07 is a last block with both type bits set.
    const Case cases[] = {
        {"bad Adler-32", withFlippedByte(good, 1), "Adler-32"},
        {"bad header check", withFlippedByte(std::vector<uint8_t>(good.begin(), good.begin() + 2), 1), "zlib header"},
        {"preset dictionary", {0x78, 0xBB, 0, 0, 0, 1}, "zlib header"},
        {"block type 3", {0x78, 0x01, 0x07, 0, 0, 0, 0}, "block type"},
        {"copy before the start", copyBeforeTheStart(), "before its start"},
        {"stored length check", badStoredLength(), "stored block length"},
        {"no Adler-32", std::vector<uint8_t>(good.begin(), good.end() - 4), "ends early"},
    };
    // More room than the 5000 bytes of the good stream need, so lack of space is never the reason
    // for a refusal.
    std::vector<uint8_t> out(6000);
    for (const Case& c : cases) {
        const InflateResult result = inflateZlib(c.stream.data(), c.stream.size(), out.data(), out.size());
        ASSERT_NE(result.error, nullptr) << c.name;
        EXPECT_NE(std::string(result.error).find(c.reason), std::string::npos) << c.name << ": " << result.error;
    }
}

TEST(Inflate, EveryCutOfAStreamIsRefused)
{
    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED}) {
        const std::vector<uint8_t> data = wordyBytes(3000, 11);
        const std::vector<uint8_t> stream = zlibStream(data, 9, strategy);
        std::vector<uint8_t> out(data.size());
        // Covers every length from nothing to one byte short. The last few cuts hold all the data
        // but only part of the checksum, and must fail as well.
        for (size_t cut = 0; cut < stream.size(); ++cut) {
            // Each cut in a buffer of its own size, so reading past it is caught.
            const std::vector<uint8_t> part(stream.begin(), stream.begin() + long(cut));
            EXPECT_NE(inflateZlib(part.data(), part.size(), out.data(), out.size()).error, nullptr) << cut;
        }
    }
}

// ---- PNG files --------------------------------------------------------------

// A picture of 5 by 5 pixels whose rows use each filter in turn; its samples
// follow a pattern through each channel's range.
constexpr uint32_t Side = 5;

struct FormatCase {
    const char* name;
    uint8_t colourType;
    uint8_t bitDepth;
    // Extra chunks as pairs of type and content, such as PLTE and tRNS.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
};

unsigned channelsOf(uint8_t colourType)
{
    // RGB has 3 samples per pixel, gray with alpha 2 and RGBA 4. Plain gray and palette indices
    // have one.
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

unsigned sampleOf(const FormatCase& f, uint32_t x, uint32_t y, unsigned channel)
{
    const unsigned range = f.colourType == 3 ? 6 : 1u << f.bitDepth;  // the palette below has 5 entries, plus one past it
    // The unscaled sum is at most 700, so 16-bit samples would hardly use their high byte; times
    // 251 they spread over the whole range. Pixel (1, 0), channel 0, gives 37 + 13 = 50 at 8 bits
    // and 12550 at 16.
    return (x * 37 + y * 59 + channel * 101 + 13) * (f.bitDepth == 16 ? 251 : 1) % range;
}

std::vector<uint8_t> rawRows(const FormatCase& f)
{
    const unsigned channels = channelsOf(f.colourType);
    // Rows begin on a whole byte, so their size is rounded up: five 4-bit grays are 20 bits and
    // take 3 bytes.
    const size_t rowBytes = (Side * channels * f.bitDepth + 7) / 8;
    std::vector<uint8_t> raw(rowBytes * Side, 0);
    for (uint32_t y = 0; y < Side; ++y)
        for (uint32_t x = 0; x < Side; ++x)
            for (unsigned c = 0; c < channels; ++c) {
                const unsigned value = sampleOf(f, x, y, c);
                uint8_t* row = raw.data() + y * rowBytes;
                const size_t bit = size_t(x * channels + c) * f.bitDepth;
                if (f.bitDepth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[bit / 8] = uint8_t(value >> 8);
                    row[bit / 8 + 1] = uint8_t(value);
                } else {
                    // Small samples fill a byte from its high end. At depth 2 the second pixel
                    // starts at bit 2 and is shifted by 8 - 2 - 2 = 4. The OR relies on the rows
                    // starting as zeros.
                    row[bit / 8] |= uint8_t(value << (8 - f.bitDepth - bit % 8));
                }
            }
    return raw;
}

const std::vector<uint8_t> palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
// The five colours of the palette with the alphas 0x80 and 0x00 that the test's tRNS gives to the
// first two; entries without one are opaque. The sixth is for index 5, past the palette's end,
// which must decode to opaque black.
const uint32_t paletteArgb[6] = {0x800A141Eu, 0x0028323Cu, 0xFF46505Au, 0xFF646E78u, 0xFF828C96u, 0xFF000000u};

// What each pixel must decode to, from the format's definition.
uint32_t expectedTexel(const FormatCase& f, uint32_t x, uint32_t y, const std::vector<unsigned>& key)
{
    const auto eight = [&f](unsigned v) {
        // 16-bit samples keep their high byte. Smaller ones are stretched so that the largest
        // value becomes 255: at depth 2, 1 gives 255 / 3 = 85. At depth 8 the value stays as it
        // is.
        return f.bitDepth == 16 ? v >> 8 : v * 255 / ((1u << f.bitDepth) - 1);
    };
    const unsigned s0 = sampleOf(f, x, y, 0);
    switch (f.colourType) {
    case 3:
        return paletteArgb[s0];
    case 4:
        // Multiplying by 0x010101 copies the gray into red, green and blue.
        return eight(sampleOf(f, x, y, 1)) << 24 | eight(s0) * 0x010101u;
    case 6:
        return eight(sampleOf(f, x, y, 3)) << 24 | eight(s0) << 16 | eight(sampleOf(f, x, y, 1)) << 8 |
               eight(sampleOf(f, x, y, 2));
    default: {
        const bool rgb = f.colourType == 2;
        const unsigned s1 = rgb ? sampleOf(f, x, y, 1) : s0, s2 = rgb ? sampleOf(f, x, y, 2) : s0;
        // The key is compared with the full samples before they are reduced to 8 bits, so a 16-bit
        // pixel that agrees only in its high bytes stays opaque.
        const bool keyed = !key.empty() && s0 == key[0] && (!rgb || (s1 == key[1] && s2 == key[2]));
        // A keyed pixel loses only its alpha; its colour is still expected in the result.
        return (keyed ? 0u : 0xFF000000u) | eight(s0) << 16 | eight(s1) << 8 | eight(s2);
    }
    }
}

// A tRNS colour takes two bytes per sample, high byte first, at every bit depth: the 2-bit gray 2
// is stored as 00 02.
std::vector<uint8_t> key16(const std::vector<unsigned>& samples)
{
    std::vector<uint8_t> bytes;
    for (unsigned sample : samples)
        bytes.insert(bytes.end(), {uint8_t(sample >> 8), uint8_t(sample)});
    return bytes;
}

std::vector<uint8_t> pngOf(const FormatCase& f, std::vector<uint8_t> filtered)
{
    PngParts parts;
    parts.width = parts.height = Side;
    parts.bitDepth = f.bitDepth;
    parts.colourType = f.colourType;
    parts.chunks = f.chunks;
    parts.stream = zlibStream(filtered, 9, Z_DEFAULT_STRATEGY);
    parts.idatPiece = 7;  // the stream spread over many chunks
    return pngFile(parts);
}

std::vector<uint8_t> filteredRows(const FormatCase& f)
{
    const unsigned bits = channelsOf(f.colourType) * f.bitDepth;
    // The third argument is the filters' distance to the pixel on the left in whole bytes, at
    // least 1: 8 for 16-bit RGBA, 1 for a 1-bit gray. The list gives each of the five rows a
    // filter type of its own.
    return filterRows(rawRows(f), (Side * bits + 7) / 8, std::max(1u, bits / 8), {0, 1, 2, 3, 4});
}

TEST(PngDecoding, EveryColourTypeAndDepthDecodesThroughEveryFilter)
{
    // Keys: the gray and the RGB of pixel (1, 0), so one pixel per picture turns transparent.
    const FormatCase probe8{"", 2, 8, {}}, probe16{"", 2, 16, {}}, gray8{"", 0, 8, {}}, gray2{"", 0, 2, {}};
    const std::vector<unsigned> rgbKey8 = {sampleOf(probe8, 1, 0, 0), sampleOf(probe8, 1, 0, 1), sampleOf(probe8, 1, 0, 2)};
    const std::vector<unsigned> rgbKey16 = {sampleOf(probe16, 1, 0, 0), sampleOf(probe16, 1, 0, 1),
                                            sampleOf(probe16, 1, 0, 2)};
    const std::vector<unsigned> grayKey8 = {sampleOf(gray8, 1, 0, 0)}, grayKey2 = {sampleOf(gray2, 1, 0, 0)};
    const struct {
        FormatCase format;
        std::vector<unsigned> key;
    } cases[] = {
        {{"RGBA 8", 6, 8, {}}, {}},
        {{"RGBA 16", 6, 16, {}}, {}},
        {{"RGB 8", 2, 8, {}}, {}},
        {{"RGB 8 with a transparent colour", 2, 8, {{"tRNS", key16(rgbKey8)}}}, rgbKey8},
        {{"RGB 16 with a transparent colour", 2, 16, {{"tRNS", key16(rgbKey16)}}}, rgbKey16},
        {{"gray 8", 0, 8, {}}, {}},
        {{"gray 8 with a transparent gray", 0, 8, {{"tRNS", key16(grayKey8)}}}, grayKey8},
        {{"gray 1", 0, 1, {}}, {}},
        {{"gray 2 with a transparent gray", 0, 2, {{"tRNS", key16(grayKey2)}}}, grayKey2},
        {{"gray 4", 0, 4, {}}, {}},
        {{"gray 16", 0, 16, {}}, {}},
        {{"gray and alpha 8", 4, 8, {}}, {}},
        {{"gray and alpha 16", 4, 16, {}}, {}},
        {{"palette 8, alpha for two entries", 3, 8, {{"PLTE", palette}, {"tRNS", {0x80, 0x00}}}}, {}},
        {{"palette 4", 3, 4, {{"PLTE", palette}, {"tRNS", {0x80, 0x00}}}}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> png = pngOf(c.format, filteredRows(c.format));
        platform::DecodedImage image;
        // Fatal, as are the size checks after it, because the loops below index the pixels by
        // Side.
        ASSERT_TRUE(platform::decodeImage(png.data(), png.size(), image))
            << c.format.name << ": " << (image.refusal ? image.refusal : "");
        ASSERT_EQ(image.width, int(Side)) << c.format.name;
        ASSERT_EQ(image.height, int(Side)) << c.format.name;
        size_t transparent = 0;
        for (uint32_t y = 0; y < Side; ++y)
            for (uint32_t x = 0; x < Side; ++x) {
                EXPECT_EQ(image.argb[y * Side + x], expectedTexel(c.format, x, y, c.key))
                    << c.format.name << " at " << x << ", " << y;
                transparent += image.argb[y * Side + x] >> 24 == 0;
            }
        if (!c.key.empty()) {
            // Shows that the key really matched something. At 2 bits it matches more than one
            // pixel: (1, 0) gives 50 % 4 = 2 and (2, 1) gives 146 % 4 = 2.
            EXPECT_GE(transparent, 1u) << c.format.name;
        }
    }
}

TEST(PngDecoding, BrokenFilesAreRefusedWithTheReason)
{
    const FormatCase rgba{"RGBA 8", 6, 8, {}};
    const std::vector<uint8_t> rows = filteredRows(rgba);
    // Builds a file from sound parts after letting the case alter them. Fields not set here keep
    // the defaults of PngParts, which have to describe 8-bit RGBA to suit the rows; the last check
    // of this test decodes such a file.
    const auto withParts = [&](auto change) {
        PngParts parts;
        parts.width = parts.height = Side;
        parts.stream = zlibStream(rows, 9, Z_DEFAULT_STRATEGY);
        change(parts);
        return pngFile(parts);
    };
    const std::vector<uint8_t> good = pngOf(rgba, rows);
    std::vector<uint8_t> badCrc = good;
    const char idat[] = "IDAT";
    // The chunk's data begins 4 bytes after the start of its type, so + 5 is the second data byte.
    // The stored CRC is left alone and no longer fits.
    badCrc[size_t(std::search(good.begin(), good.end(), idat, idat + 4) - good.begin()) + 5] ^= 1;  // its second byte
    std::vector<uint8_t> badFilter = rows;
    // The first byte of a row is its filter type, and only 0 to 4 are defined.
    badFilter[0] = 5;
    std::vector<uint8_t> extraRow = rows;
    // A filtered row is its filter byte and 5 pixels of 4 bytes, 21 in all. The case with rows
    // missing takes off the same number.
    extraRow.insert(extraRow.end(), rows.begin(), rows.begin() + 1 + 4 * Side);
    // An IEND chunk is 12 bytes: length, type and CRC with no data. Cutting 12 removes just that
    // chunk, while cutting 14 also takes the end of the chunk before it. In the last case a PLTE
    // of 3 bytes is one colour, so two alphas are too many.
    const struct {
        const char* name;
        std::vector<uint8_t> png;
        const char* reason;
    } cases[] = {
        {"bad CRC", badCrc, "bad CRC in an IDAT chunk"},
        {"bad Adler-32", withParts([](PngParts& p) { p.stream.back() ^= 1; }), "Adler-32"},
        {"no IEND", std::vector<uint8_t>(good.begin(), good.end() - 12), "ends before the IEND"},
        {"cut inside a chunk", std::vector<uint8_t>(good.begin(), good.end() - 14), "runs past the end"},
        {"rows missing", withParts([&](PngParts& p) { p.stream = zlibStream({rows.begin(), rows.end() - 21}, 9, 0); }),
         "before the last row"},
        {"a row too many", withParts([&](PngParts& p) { p.stream = zlibStream(extraRow, 9, 0); }), "longer than"},
        {"filter type 5", withParts([&](PngParts& p) { p.stream = zlibStream(badFilter, 9, 0); }),
         "unknown filter type"},
        {"no image data", withParts([](PngParts& p) { p.stream.clear(); }), "no IDAT"},
        {"interlaced", withParts([](PngParts& p) { p.interlace = 1; }), "interlaced"},
        {"palette picture, no palette", withParts([](PngParts& p) { p.colourType = 3; }), "without a PLTE"},
        {"bit depth 16 for a palette", withParts([](PngParts& p) { p.colourType = 3, p.bitDepth = 16; }),
         "colour type or bit depth"},
        {"unknown critical chunk", withParts([](PngParts& p) { p.chunks = {{"ABCD", {1}}}; }), "unknown critical"},
        {"too many palette alphas",
         withParts([](PngParts& p) { p.colourType = 3, p.chunks = {{"PLTE", {1, 2, 3}}, {"tRNS", {1, 2}}}; }),
         "tRNS"},
    };
    for (const auto& c : cases) {
        platform::DecodedImage image;
        EXPECT_FALSE(platform::decodeImage(c.png.data(), c.png.size(), image)) << c.name;
        // A refusal must leave no size and no pixels, so a caller cannot take a partly decoded
        // picture for a whole one.
        EXPECT_EQ(image.width, 0) << c.name;
        EXPECT_TRUE(image.argb.empty()) << c.name;
        ASSERT_NE(image.refusal, nullptr) << c.name;
        EXPECT_NE(std::string(image.refusal).find(c.reason), std::string::npos) << c.name << ": " << image.refusal;
    }
    // An unknown ancillary chunk is passed over.
    const std::vector<uint8_t> noted = withParts([](PngParts& p) { p.chunks = {{"tEXt", {'a', 0, 'b'}}}; });
    // The case of a chunk type's first letter decides: tEXt, in lower case, may be ignored, while
    // ABCD above is critical and has to stop the decoder.
    platform::DecodedImage image;
    EXPECT_TRUE(platform::decodeImage(noted.data(), noted.size(), image));
}

}  // namespace
