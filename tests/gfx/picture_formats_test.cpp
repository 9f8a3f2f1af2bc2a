// Every picture format a pack may hold, in every variant, made at test time
// from the game's own pictures and decoded to what ImageMagick makes of the
// same file: exactly for the lossless formats, within 2 levels for JPEG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "audio/sound_fixtures.h"
#include "lib/formats/formats.h"
#include "platform/platform.h"
#include "support/picture_fixtures.h"

namespace {

using fixtures::DdsKind;

// The game's pictures, made small: an opaque close-up and a sprite with
// soft edges, at sizes that leave part-filled 4 by 4 blocks, JPEG blocks
// and padded rows.
class PictureFormats : public ::testing::Test {
protected:
    TemporaryFolder folder{"gloamhall-picture-formats"};
    // Paths of the small PNGs that serve as input to each convert call, one without transparency
    // and one with it.
    std::string opaquePng, alphaPng;
    // The same two PNGs as platform::decodeImage reads them, which are the expected pixels for
    // files that store them without loss.
    platform::DecodedImage opaque, alpha;

    void SetUp() override
    {
        // The exclamation mark makes ImageMagick ignore the aspect ratio, so the size is exact. 77
        // is 19 * 4 + 1 and 43 is 10 * 4 + 3, which leaves partial blocks on both axes, and a
        // 24-bit row of 77 * 3 = 231 bytes needs one padding byte in a BMP.
        opaquePng = smallCopy(fixtures::gamePicture("cg.tad", 0), "opaque", "77x43!", opaque);
        alphaPng = smallCopy(fixtures::gamePicture("girlwalk.tad", 0), "alpha", "45x75!", alpha);
    }

    std::string path(const std::string& name) const { return (folder.path / name).string(); }

    // Writes the picture as a full-size PNG, has convert resize it, decodes the result into
    // decoded and returns the small file's path. It checks with EXPECT because GoogleTest's ASSERT
    // macros return without a value, so they do not compile in a function that returns a string.
    std::string smallCopy(const platform::DecodedImage& picture, const std::string& name, const std::string& size,
                          platform::DecodedImage& decoded)
    {
        EXPECT_GT(picture.width, 0) << name;
        const std::string full = path(name + "-full.png"), small = path(name + ".png");
        EXPECT_TRUE(platform::writePng(full, picture.argb.data(), picture.width, picture.height));
        EXPECT_TRUE(fixtures::runCommand("convert '" + full + "' -resize " + size + " '" + small + "'"));
        const std::vector<uint8_t> bytes = fixtures::readFile(small);
        EXPECT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), decoded)) << name;
        return small;
    }

    // Decodes the file with the game's decoder and compares it with
    // ImageMagick's decode and, when given, the pixels it must hold.
    void expectDecodes(const std::string& name, const std::vector<uint8_t>& bytes, int tolerance,
                       const platform::DecodedImage* exactly = nullptr)
    {
        // A failed ASSERT leaves only this function, so a caller looping over variants still goes
        // on to the next one.
        ASSERT_FALSE(bytes.empty()) << name << ": the fixture was not made";
        const std::string file = path(name);
        fixtures::writeFile(file, bytes);
        platform::DecodedImage ours;
        ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), ours))
            << name << ": " << (ours.refusal != nullptr ? ours.refusal : "refused");
        // Held to zero difference whatever the tolerance is, and independent of ImageMagick, so an
        // error shared by both decoders would still show here.
        if (exactly != nullptr) {
            EXPECT_EQ(fixtures::largestDifference(ours, *exactly), 0) << name << ": not the pixels it holds";
        }
        // ImageMagick reads the file from disk while the game's decoder was given the bytes in
        // memory. Both see the same content because the bytes were written out first.
        const platform::DecodedImage reference = fixtures::referenceDecode(file);
        ASSERT_GT(reference.width, 0) << name << ": ImageMagick cannot read it";
        const int difference = fixtures::largestDifference(ours, reference);
        // A negative difference stands for pictures that cannot be compared, hence the sizes in
        // the message. Without this lower bound a result of -1 would pass the tolerance check
        // below.
        EXPECT_GE(difference, 0) << name << ": " << ours.width << " by " << ours.height << ", ImageMagick "
                                 << reference.width << " by " << reference.height;
        EXPECT_LE(difference, tolerance) << name;
    }
};

// One row of the variant table. The loop derives the convert call from it and also reads meaning
// from the name: one that contains "progressive" or "restart" must yield a file with the matching
// JPEG marker.
struct MadeVariant {
    const char* name;  // also the file's name; its extension tells convert the format
    bool withAlpha;    // from the sprite, else from the close-up
    // Passed to convert ahead of the output. If the string ends in a colon, its last word is a
    // format prefix, which the loop moves in front of the output path.
    const char* options;
    // Largest difference from ImageMagick's decode that still passes; 0 demands equal pixels.
    int tolerance;
};

TEST_F(PictureFormats, EveryVariantImageMagickWritesDecodesAsImageMagickDecodesIt)
{
    const MadeVariant variants[] = {
        {"baseline-420.jpg", false, "-quality 92 -sampling-factor 2x2", 2},
        {"baseline-422.jpg", false, "-quality 92 -sampling-factor 2x1", 2},
        {"baseline-444.jpg", false, "-quality 95 -sampling-factor 1x1", 2},
        {"progressive.jpg", false, "-quality 90 -interlace Plane", 2},
        {"grey.jpg", false, "-colorspace Gray -quality 90", 2},
        {"grey-progressive.jpg", false, "-colorspace Gray -interlace Plane", 2},
        {"cmyk-adobe.jpg", false, "-colorspace CMYK -quality 95", 2},
        {"restart-markers.jpg", false, "| jpegtran -restart 1B", 2},
        {"progressive-restarts.jpg", false, "| jpegtran -progressive -restart 2", 2},
        {"true-colour-24.bmp", false, "-alpha off -type TrueColor BMP3:", 0},
        {"alpha-32-bit-fields.bmp", true, "BMP:", 0},
        {"palette-8.bmp", false, "-alpha off -colors 200 -type Palette -compress None BMP3:", 0},
        {"palette-4.bmp", false, "-alpha off -colors 16 -type Palette BMP3:", 0},
        {"bilevel-1.bmp", false, "-alpha off -monochrome BMP3:", 0},
        {"rle8.bmp", false, "-alpha off -colors 200 -type Palette -compress RLE BMP3:", 0},
        {"rgb565-bit-fields.bmp", false, "-alpha off -type TrueColor -define bmp:subtype=RGB565 BMP:", 0},
        {"true-colour-24.tga", false, "-alpha off -compress None", 0},
        {"true-colour-24-top-left.tga", false, "-alpha off -compress None -orient TopLeft", 0},
        {"true-colour-32.tga", true, "-compress None", 0},
        {"true-colour-32-rle.tga", true, "-compress RLE", 0},
        {"colour-mapped.tga", false, "-alpha off -colors 200 -type Palette -compress None", 0},
        {"colour-mapped-rle.tga", false, "-alpha off -colors 200 -type Palette -compress RLE", 0},
        {"grey.tga", false, "-colorspace Gray -type Grayscale -compress None", 0},
        {"grey-rle.tga", false, "-colorspace Gray -type Grayscale -compress RLE -orient TopLeft", 0},
        {"binary.ppm", false, "", 0},
        {"text.ppm", false, "-compress None", 0},
        {"binary-16-bit.ppm", false, "-depth 16", 0},
        {"binary.pgm", false, "-colorspace Gray", 0},
        {"text.pgm", false, "-colorspace Gray -compress None", 0},
        {"uncompressed-alpha.dds", true, "-define dds:compression=none", 0},
        {"uncompressed-opaque.dds", false, "-alpha off -define dds:compression=none", 0},
    };
    for (const MadeVariant& variant : variants) {
        const std::string name = variant.name;
        const std::string options = variant.options;
        // Splits off a trailing format prefix. "-alpha off -type TrueColor BMP3:" becomes the
        // options "-alpha off -type TrueColor " and the output "BMP3:" followed by the path.
        const bool prefixed = !options.empty() && options.back() == ':';
        // For a lone "BMP:" there is no space, so rfind gives npos and npos + 1 wraps to 0. The
        // options are then empty and the whole string becomes the prefix.
        const std::string spaced = prefixed ? options.substr(0, options.rfind(' ') + 1) : options;
        const std::string output = prefixed ? options.substr(options.rfind(' ') + 1) + path(name) : path(name);
        const std::vector<uint8_t> bytes =
            fixtures::convertPicture(variant.withAlpha ? alphaPng : opaquePng, spaced, output);
        // The JPEG variants hold what they are named for: a progressive frame, restart markers.
        for (const auto& [word, marker] : {std::pair{"progressive", 0xC2}, std::pair{"restart", 0xD0}}) {
            const uint8_t code[2] = {0xFF, uint8_t(marker)};
            // A name may match both words: progressive-restarts.jpg must hold FF C2 as well as FF
            // D0. In scan data a literal FF byte is followed by 00, so coded pixels cannot pass
            // for a marker. The failure message shows the marker in decimal, 194 or 208.
            if (name.find(word) != std::string::npos) {
                EXPECT_NE(std::search(bytes.begin(), bytes.end(), code, code + 2), bytes.end())
                    << name << " lacks marker " << marker;
            }
        }
        expectDecodes(name, bytes, variant.tolerance);
    }
}

TEST_F(PictureFormats, VariantsWrittenHereDecodeToThePixelsTheyHold)
{
    // Rows stored the other way round, and RLE4, which ImageMagick does not write.
    const std::vector<uint8_t> bmp24 = fixtures::convertPicture(opaquePng, "-alpha off -type TrueColor", "BMP3:" + path("a.bmp"));
    const std::vector<uint8_t> bmp4 =
        fixtures::convertPicture(opaquePng, "-alpha off -colors 16 -type Palette", "BMP3:" + path("b.bmp"));
    const std::vector<uint8_t> tga32 = fixtures::convertPicture(alphaPng, "-compress None -orient TopLeft", path("c.tga"));
    ASSERT_FALSE(bmp24.empty() || bmp4.empty() || tga32.empty());
    // Reducing to 16 colours changes the pixels, so the RLE4 file cannot be compared with opaque.
    // Its expected picture is the decode of the very BMP it is rebuilt from.
    platform::DecodedImage palette16;
    ASSERT_TRUE(platform::decodeImage(bmp4.data(), bmp4.size(), palette16));
    expectDecodes("top-down.bmp", fixtures::rowsFlipped(bmp24, true), 0, &opaque);
    expectDecodes("bottom-left-origin.tga", fixtures::rowsFlipped(tga32, false), 0, &alpha);
    expectDecodes("rle4.bmp", fixtures::bmpAsRle4(bmp4), 0, &palette16);
    // The unflipped sources must give the same pixels. If only the flipped files fail, the row
    // order is at fault rather than the pixel reading.
    expectDecodes("source-24.bmp", bmp24, 0, &opaque);
    expectDecodes("source-32.tga", tga32, 0, &alpha);
}

TEST_F(PictureFormats, DdsFilesDecodeToThePixelsTheyHold)
{
    struct Case {
        DdsKind kind;
        bool withAlpha;
        uint32_t levels;
    };
    // The last two rows carry mipmaps. For the 45 by 75 sprite the heights run 75, 37, 18, 9, 4,
    // 2, 1, so 7 levels is the full chain and 6 stops one short of it.
    const Case cases[] = {
        {DdsKind::Argb8888, true, 1}, {DdsKind::Xrgb8888, true, 1}, {DdsKind::Rgb888, false, 1},
        {DdsKind::Rgb565, false, 1},  {DdsKind::Dxt1, false, 1},    {DdsKind::Dxt3, true, 1},
        {DdsKind::Dxt5, true, 1},     {DdsKind::Dxt5, true, 7},     {DdsKind::Argb8888, true, 6},
    };
    for (const Case& c : cases) {
        platform::DecodedImage expected;
        // The fixture fills expected with what the written file holds. The source picture would
        // not do, since RGB565 and the DXT kinds lose precision and Xrgb8888 has no alpha to keep.
        const std::vector<uint8_t> dds = fixtures::ddsFile(c.withAlpha ? alpha : opaque, c.kind, expected, c.levels);
        const std::string name = "kind " + std::to_string(int(c.kind)) + ", " + std::to_string(c.levels) + " levels";
        platform::DecodedImage ours;
        ASSERT_TRUE(platform::decodeImage(dds.data(), dds.size(), ours)) << name << ": " << ours.refusal;
        EXPECT_EQ(fixtures::largestDifference(ours, expected), 0) << name;
    }
}

// One block of each DXT kind whose colours or alphas need interpolating:
// what the two end values make of every index.
TEST(DdsBlocks, InterpolatedEntriesAreTheRoundedMixesOfTheEnds)
{
    struct Case {
        const char* name;
        const char* fourCc;
        // One 4 by 4 block: 8 bytes for DXT1, or 16 for DXT3 and DXT5, where 8 bytes of alpha come
        // before the colours. Indices are packed from the lowest bits up, so E4, binary 11 10 01
        // 00, gives pixels 0 to 3 the indices 0, 1, 2, 3.
        std::vector<uint8_t> block;
        // A first colour above the second selects thirds: 255 * 2 / 3 = AA, then 55. Otherwise
        // index 2 is the half, 7F, and index 3 is clear. DXT3 alphas are nibbles times 17, so 8
        // becomes 88. In DXT5 the bytes D0 02 hold indices 0, 2, 3, 1, where index 2 is 255 * 6 /
        // 7, rounded to DB. With the ends swapped, index 2 is 255 / 5 = 33.
        std::vector<uint32_t> firstFour;  // pixels 0 to 3 (indices 0, 1, 2, 3 for colours)
    };
    // Colour ends pure red (F800) and black; alpha ends 255 and 0.
    const Case cases[] = {
        {"DXT1, four colours", "DXT1", {0x00, 0xF8, 0x00, 0x00, 0xE4, 0, 0, 0},
         {0xFFFF0000u, 0xFF000000u, 0xFFAA0000u, 0xFF550000u}},
        {"DXT1, three colours and transparent black", "DXT1", {0x00, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0},
         {0xFF000000u, 0xFFFF0000u, 0xFF7F0000u, 0x00000000u}},
        {"DXT3, alpha 0 15 8 1", "DXT3", {0xF0, 0x18, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0},
         {0x00FF0000u, 0xFFFF0000u, 0x88FF0000u, 0x11FF0000u}},
        {"DXT5, eight alphas", "DXT5", {255, 0, 0xD0, 0x02, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0},
         {0xFFFF0000u, 0xDBFF0000u, 0xB6FF0000u, 0x00FF0000u}},
        {"DXT5, six alphas, 0 and 255", "DXT5", {0, 255, 0xF0, 0x05, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0},
         {0x00FF0000u, 0x00FF0000u, 0xFFFF0000u, 0x33FF0000u}},
    };
    for (const Case& c : cases) {
        // A DDS file opens with 4 bytes of magic and a 124-byte header, so the block appended
        // below starts at byte 128.
        std::vector<uint8_t> file(128, 0);
        // Pairs of byte offset and value, stored little-endian by the loop. Offsets 12 and 16 hold
        // height and width, both 4, so a single block makes up the whole picture.
        const uint32_t fields[][2] = {{4, 124}, {8, 0x1007}, {12, 4}, {16, 4}, {76, 32}, {80, 4}};
        for (const auto& [at, value] : fields)
            for (int i = 0; i < 4; ++i)
                file[at + uint32_t(i)] = uint8_t(value >> (8 * i));
        std::copy_n("DDS ", 4, file.begin());
        std::copy_n(c.fourCc, 4, file.begin() + 84);
        file.insert(file.end(), c.block.begin(), c.block.end());
        platform::DecodedImage image;
        ASSERT_TRUE(platform::decodeImage(file.data(), file.size(), image)) << c.name << ": " << image.refusal;
        EXPECT_EQ(std::vector<uint32_t>(image.argb.begin(), image.argb.begin() + 4), c.firstFour) << c.name;
    }
}

// Files made to cost a decoder time or memory, or to lead it past its
// buffers, each refused before any pixel is made, with its reason.
std::vector<uint8_t> fixture(const std::string& name)
{
    // Read from the source tree rather than made by convert, so the cases below can patch files
    // whose layout stays put.
    return fixtures::readFile(std::string(GLOAMHALL_SOURCE_DIR) + "/tests/data/pictures/" + name);
}

// The JPEG segment that starts with marker, with the scan data after a scan header.
std::pair<size_t, size_t> jpegSegment(const std::vector<uint8_t>& jpeg, uint8_t marker)
{
    // Starts after the two-byte start marker and needs four bytes to read a marker and its length.
    // Each step moves at least two bytes on, so the walk ends even on a zero length.
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        // The length is big-endian and counts its own two bytes but not the marker's two, so a
        // stated length of 67 makes a segment of 69 bytes.
        const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        size_t end = at + 2 + length;
        // The length of a scan header does not cover the coded data behind it. The data runs to
        // the next FF that is followed neither by 00, a stuffed byte, nor by D0 to D7, the restart
        // markers: D3 & F8 is D0, so D3 stays inside the scan.
        if (jpeg[at + 1] == 0xDA)
            while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] & 0xF8) != 0xD0))
                ++end;
        if (jpeg[at + 1] == marker)
            return {at, end};
        at = end;
    }
    // Not found. A found segment ends at byte 4 or later, so callers can take an end of 0 as the
    // sign to stop.
    return {0, 0};
}

// Overwrites in place and never grows the file, so at plus the number of bytes must stay within
// it. The file is taken by value, which leaves the caller's copy as it was.
std::vector<uint8_t> withBytes(std::vector<uint8_t> file, size_t at, std::vector<uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), file.begin() + long(at));
    return file;
}

// Drops bytes from the end. The count must not exceed the file's size, or the unsigned subtraction
// wraps. To keep the first 30 bytes, callers pass the size minus 30.
std::vector<uint8_t> cut(std::vector<uint8_t> file, size_t bytes)
{
    file.resize(file.size() - bytes);
    return file;
}

std::vector<uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PictureBombs, AreRefusedBeforeDecodingWithTheirReason)
{
    const std::vector<uint8_t> progressive = fixture("progressive.jpg");
    const auto [scanAt, scanEnd] = jpegSegment(progressive, 0xDA);
    // Keeps everything up to the end of the first scan. With the 5000 copies added below the file
    // holds 5001 scans, then an end marker, so a missing end cannot be the reason for the refusal.
    std::vector<uint8_t> scanBomb(progressive.begin(), progressive.begin() + long(scanEnd));
    for (int i = 0; i < 5000; ++i)
        scanBomb.insert(scanBomb.end(), progressive.begin() + long(scanAt), progressive.begin() + long(scanEnd));
    scanBomb.insert(scanBomb.end(), {0xFF, 0xD9});
    std::vector<uint8_t> withoutHuffman = fixture("baseline-444.jpg");
    // Looks the table up again after each erase, because the erase shifts all later offsets. It
    // ends when jpegSegment returns an end of 0.
    for (auto [at, end] = jpegSegment(withoutHuffman, 0xC4); end > 0; std::tie(at, end) = jpegSegment(withoutHuffman, 0xC4))
        withoutHuffman.erase(withoutHuffman.begin() + long(at), withoutHuffman.begin() + long(end));
    std::vector<uint8_t> twelveBit = fixture("baseline-444.jpg");
    // Two bytes of marker and two of length come before the frame's sample precision, so it sits
    // at offset 4.
    twelveBit[jpegSegment(twelveBit, 0xC0).first + 4] = 12;
    std::vector<uint8_t> stretched = fixture("baseline-444.jpg");  // 29 by 21 stated as 4000 by 4000
    const size_t frameAt = jpegSegment(stretched, 0xC0).first;
    // Height and width follow the precision as big-endian pairs, and 0FA0 is 4000.
    stretched = withBytes(stretched, frameAt + 5, {0x0F, 0xA0, 0x0F, 0xA0});
    std::vector<uint8_t> oddCompression = fixture("true-colour-24.bmp");
    // The compression field is at byte 30. The file is also cut by 100 bytes, and the refusal
    // expected below is for the missing rows.
    oddCompression = cut(withBytes(oddCompression, 30, {0x7A, 0xFF, 0xFF, 0xFF}), 100);
    const std::vector<uint8_t> rle8 = fixture("rle8.bmp");
    // Where the RLE codes start, from the low two bytes of the header's pixel offset, which is
    // enough for an offset below 65536.
    const size_t codesAt = rle8[10] | size_t{rle8[11]} << 8;
    const std::vector<uint8_t> tgaHeader = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    std::vector<uint8_t> tgaOverrun = tgaHeader;
    // The high bit marks a run and the low seven bits hold its length less one: 87 gives 7 + 1 = 8
    // pixels.
    tgaOverrun.insert(tgaOverrun.end(), {0x87, 1, 2, 3});  // a run of 8 in a picture of 4
    const std::vector<uint8_t> dxt5 = fixture("dxt5.dds");
    std::vector<uint8_t> hdrOverrun = textBytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n");
    // The first four bytes open a run-length scanline of width 8. In 8A, decimal 138, the part
    // above 128 is the run: 10.
    hdrOverrun.insert(hdrOverrun.end(), {2, 2, 0, 8, 0x8A, 7});  // a run of 10 in a scanline of 8
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A part of the refusal text that must appear, so a file refused for some other reason
        // still fails its case.
        const char* reason;
    };
    // Each case changes as little as it can. The cut inside a table leaves 9 bytes of the first
    // Huffman segment, and the pair 20 4E is 20000 in little-endian order.
    const Case cases[] = {
        {"JPEG of 5001 scans", scanBomb, "more than 100 scans"},
        {"arithmetic-coded JPEG", fixture("arithmetic.jpg"), "arithmetic-coded"},
        {"JPEG without Huffman tables", withoutHuffman, "Huffman table is not defined"},
        {"12-bit JPEG", twelveBit, "8-bit"},
        {"JPEG of 16 million pixels in 500 bytes", stretched, "too short to code each of its blocks"},
        {"JPEG cut inside its header", cut(progressive, progressive.size() - 30), "malformed or cut short"},
        {"JPEG cut inside a table", cut(progressive, progressive.size() - jpegSegment(progressive, 0xC4).first - 9),
         "runs past the end"},
        {"JPEG cut inside its scans", cut(progressive, 40), "ends before its end marker"},
        {"TGA run past the last pixel", tgaOverrun, "runs past the picture's last pixel"},
        {"TGA cut inside its pixels", cut(fixture("true-colour-24.tga"), 10), "ends before its last pixel"},
        {"BMP run past its row", withBytes(rle8, codesAt, {0xFF, 0}), "runs past its row"},
        {"BMP of an unknown compression, cut short", oddCompression, "ends before its last pixel row"},
        {"BMP codes cut short", cut(rle8, (rle8.size() - codesAt) / 2), "before its last row"},
        {"DDS cut inside its blocks", cut(fixture("dxt1.dds"), 1), "shorter than its picture"},
        {"DDS claiming mipmaps it lacks", withBytes(withBytes(dxt5, 10, {0x02}), 28, {5}), "mipmap levels"},
        {"DDS with a DX10 header", withBytes(dxt5, 84, textBytes("DX10")), "DX10"},
        {"DDS of 20000 by 20000 pixels", withBytes(withBytes(dxt5, 12, {0x20, 0x4E}), 16, {0x20, 0x4E}),
         "over 16384 pixels a side"},
        {"PGM sample above its largest value", textBytes("P2\n2 1\n255\n12 300\n"), "above the largest value"},
        {"PPM cut short", cut(fixture("binary.ppm"), 1), "ends before its last sample"},
        {"PFM cut short", cut(fixture("binary.pfm"), 4), "ends before its last sample"},
        {"HDR run past its scanline", hdrOverrun, "runs past its scanline"},
    };
    for (const Case& c : cases) {
        platform::DecodedImage image;
        EXPECT_FALSE(platform::decodeImage(c.bytes.data(), c.bytes.size(), image)) << c.name;
        EXPECT_TRUE(image.argb.empty()) << c.name;
        // Ends the test here, since building a std::string from a null pointer below would be
        // undefined.
        ASSERT_NE(image.refusal, nullptr) << c.name;
        EXPECT_NE(std::string(image.refusal).find(c.reason), std::string::npos) << c.name << ": " << image.refusal;
    }
}

// HDR and PFM hold light as numbers: clamped to 0..1, then 0..255 by a
// straight scale, rounded (no gamma), the same in every build.
TEST(FloatFormats, ClampToEightBitsWithoutGamma)
{
    std::vector<uint8_t> hdr = textBytes("#?RGBE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 3\n");
    // The fourth byte is a shared exponent: each value is the byte times 2 to the power of
    // exponent - 136. With 129, 128 gives 1, 64 gives 0.5, or 80 after rounding, and 255 gives
    // 1.99, clamped to FF. An exponent of 0 means black whatever the other three bytes say.
    hdr.insert(hdr.end(), {128, 64, 255, 129, 200, 100, 10, 128, 90, 90, 90, 0});  // flat: 3 pixels under 8 wide
    // Copies each float's bytes in the machine's own order or reversed. The flag therefore means
    // what it says on a little-endian machine.
    const auto floatBytes = [](std::vector<float> values, bool bigEndian) {
        std::vector<uint8_t> bytes;
        for (const float value : values) {
            uint8_t raw[4];
            std::memcpy(raw, &value, 4);
            for (int i = 0; i < 4; ++i)
                bytes.push_back(raw[bigEndian ? 3 - i : i]);
        }
        return bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sign of the scale line gives the byte order: negative for little-endian, positive for
    // big-endian.
    std::vector<uint8_t> pfmLittle = textBytes("PF\n2 1\n-1.0\n");
    // Covers both clamps and NaN: 0.5, 1.5, -1 become 80, FF, 00, and 0.25, NaN, 1 become 40, 00,
    // FF, so NaN has to come out as 0.
    const std::vector<uint8_t> littleValues = floatBytes({0.5f, 1.5f, -1.0f, 0.25f, nan, 1.0f}, false);
    pfmLittle.insert(pfmLittle.end(), littleValues.begin(), littleValues.end());
    std::vector<uint8_t> pfmBig = textBytes("Pf\n1 2\n1.0\n");  // grey, bottom row first
    // 0.2 is the bottom row and 0.8 the top, so the decoded picture starts with 0.8 * 255 = 204,
    // CC, and ends with 33.
    const std::vector<uint8_t> bigValues = floatBytes({0.2f, 0.8f}, true);
    pfmBig.insert(pfmBig.end(), bigValues.begin(), bigValues.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {"HDR, flat scanline", hdr, {0xFFFF80FFu, 0xFFC7640Au, 0xFF000000u}},
        {"PFM, colour, little-endian", pfmLittle, {0xFF80FF00u, 0xFF4000FFu}},
        {"PFM, grey, big-endian", pfmBig, {0xFFCCCCCCu, 0xFF333333u}},
    };
    for (const Case& c : cases) {
        platform::DecodedImage image;
        ASSERT_TRUE(platform::decodeImage(c.file.data(), c.file.size(), image)) << c.name << ": " << image.refusal;
        EXPECT_EQ(image.argb, c.pixels) << c.name;
    }
}

}  // namespace
