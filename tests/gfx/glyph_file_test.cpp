#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/device.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "gfx/gfx_fixture.h"
#include "gfx/glyph_file.h"
#include "gfx/text.h"
#include "shell/records.h"
#include "story/script.h"

namespace {

GlyphBitmap block(int width, int height, int advance, uint8_t coverage)
{
    GlyphBitmap glyph;
    glyph.width = width;
    glyph.height = height;
    glyph.offsetX = 1;
    glyph.offsetY = 2;
    glyph.advance = advance;
    glyph.coverage.assign(size_t(width) * size_t(height), coverage);
    return glyph;
}

// A face of the game's cell and weight: "A" a 3 by 4 block, "i" a narrow one, a space.
GlyphFace smallFace()
{
    GlyphFace face;
    face.cellHeight = TextFontHeight;
    face.weight = TextFontWeight;
    face.lineHeight = TextFontHeight;
    face.glyphs[U' '] = block(0, 0, 4, 0);
    face.glyphs[U'A'] = block(3, 4, 6, 255);
    face.glyphs[U'i'] = block(1, 4, 3, 128);
    return face;
}

bool sameGlyph(const GlyphBitmap& a, const GlyphBitmap& b)
{
    return a.width == b.width && a.height == b.height && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
           a.advance == b.advance && a.coverage == b.coverage;
}

TEST(GlyphFile, RoundTripsAndRefusesTheFileCutAtAnyLengthOrLengthened)
{
    const std::vector<uint8_t> bytes = writeGlyphFile({smallFace(), smallFace()});
    const GlyphFile read = readGlyphFile(bytes.data(), bytes.size());
    ASSERT_EQ(read.fault, "");
    ASSERT_EQ(read.faces.size(), 2u);
    const GlyphFace expected = smallFace();
    for (const GlyphFace& face : read.faces) {
        EXPECT_EQ(face.cellHeight, expected.cellHeight);
        EXPECT_EQ(face.weight, expected.weight);
        EXPECT_EQ(face.lineHeight, expected.lineHeight);
        ASSERT_EQ(face.glyphs.size(), expected.glyphs.size());
        for (const auto& [character, glyph] : expected.glyphs)
            EXPECT_TRUE(sameGlyph(face.glyphs.at(character), glyph)) << uint32_t(character);
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));  // exact size for ASan
        const GlyphFile damaged = readGlyphFile(part.data(), part.size());
        EXPECT_NE(damaged.fault, "") << "cut at " << cut;
        EXPECT_TRUE(damaged.faces.empty()) << "cut at " << cut;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(readGlyphFile(longer.data(), longer.size()).fault, "1 bytes follow the last face");
}

struct AbsurdField {
    const char* name;
    size_t at;  // byte offset in a file of one smallFace
    std::vector<uint8_t> value;
    const char* fault;
};

TEST(GlyphFile, AbsurdCountsAndSizesAreRefused)
{
    // Offsets: magic 0-7, face count 8, face header 10 (glyph count at 16), first glyph at 20
    // (the space: character 20, advance 24, offsets 26 and 28, width 30, height 32).
    const AbsurdField fields[] = {
        {"wrong magic", 0, {'P'}, "not a glyph file"},
        {"no faces", 8, {0, 0}, "the face count 0 is out of range"},
        {"65535 faces", 8, {0xFF, 0xFF}, "the face count 65535 is out of range"},
        {"cell height 0", 10, {0, 0}, "absurd cell or line height"},
        {"line height 60000", 14, {0x60, 0xEA}, "absurd cell or line height"},
        {"four thousand million glyphs", 16, {0xFF, 0xFF, 0xFF, 0xFF}, "more than the file holds"},
        {"character past Unicode", 20, {0, 0, 0x11, 0}, "not a Unicode character"},
        {"characters out of order", 20, {'z', 0, 0, 0}, "rising character order"},
        {"advance of -30000", 24, {0xD0, 0x8A}, "absurd size or offset"},
        {"width 60000", 30, {0x60, 0xEA}, "absurd size or offset"},
        {"coverage past the end", 30, {0x10, 0}, "runs past the end"},
    };
    const std::vector<uint8_t> sound = writeGlyphFile({smallFace()});
    for (const AbsurdField& field : fields) {
        std::vector<uint8_t> bytes = sound;
        std::memcpy(bytes.data() + field.at, field.value.data(), field.value.size());
        if (field.name == std::string("coverage past the end"))
            bytes[32] = 0x10;  // 16 by 16 bytes where none are
        const GlyphFile read = readGlyphFile(bytes.data(), bytes.size());
        EXPECT_NE(read.fault.find(field.fault), std::string::npos) << field.name << ": " << read.fault;
        EXPECT_TRUE(read.faces.empty()) << field.name;
    }
}

class TextFromGlyphFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        beginFrame();
    }
    void TearDown() override
    {
        forgetGlyphFile();
        releaseGraphics();
    }
    void use(const std::vector<uint8_t>& bytes)
    {
        useGlyphFile(bytes.data(), bytes.size(), "text/glyphs.bin");
        createTextFont();
    }
};

TEST_F(TextFromGlyphFile, ACharacterTheFaceLacksKeepsTheFontWidth)
{
    use(writeGlyphFile({smallFace()}));
    ASSERT_TRUE(textFont.created);
    drawText(u"A", -1, TextRect{100, 100, 400, 140}, 0, 0xFFFFFFFFu);
    EXPECT_EQ(changedBox(), (Box{101, 102, 104, 106}));  // the block at its offsets
    beginFrame();
    drawText(u"BA", -1, TextRect{100, 100, 400, 140}, 0, 0xFFFFFFFFu);
    EXPECT_EQ(changedBox(), (Box{100 + TextFontWidth + 1, 102, 100 + TextFontWidth + 4, 106}));
    beginFrame();
    drawText(u"A A", -1, TextRect{100, 100, 400, 140}, 0, 0xFFFFFFFFu);
    EXPECT_EQ(changedBox().right, 100 + 6 + 4 + 1 + 3);
}

TEST_F(TextFromGlyphFile, ADamagedOrMissingFileDrawsNoTextAndWarnsOnceNamingIt)
{
    std::vector<uint8_t> cut = writeGlyphFile({smallFace()});
    cut.pop_back();
    testing::internal::CaptureStderr();
    use(cut);
    drawText(u"A", -1, TextRect{100, 100, 400, 140}, 0, 0xFFFFFFFFu);
    restoreDevice();
    drawText(u"A", -1, TextRect{100, 100, 400, 140}, 0, 0xFFFFFFFFu);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(textFont.created);
    EXPECT_EQ(changedBox(), Box{});
    EXPECT_EQ(warnings, "gloamhall: text/glyphs.bin: damaged glyph file: face 0: character 105's coverage runs past "
                        "the end; text will not show\n");

    forgetGlyphFile();
    platform::setDirectoryOptions(testing::TempDir(), "");  // a data folder without the file
    testing::internal::CaptureStderr();
    createTextFont();
    restoreDevice();
    const std::string missing = testing::internal::GetCapturedStderr();
    platform::setDirectoryOptions("", "");
    EXPECT_FALSE(textFont.created);
    EXPECT_NE(missing.find("text/glyphs.bin: glyph file cannot be opened"), std::string::npos) << missing;
    EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 1) << missing;
}

// The face baked at build time holds every character the game draws: the
// script rows, the option numbers, printable ASCII.
TEST(BakedGlyphs, TheShippedFaceHoldsEveryCharacterTheGameDraws)
{
    std::ifstream in(std::string(GLOAMHALL_BUILD_DIR) + "/data/text/glyphs.bin", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const GlyphFile file = readGlyphFile(bytes.data(), bytes.size());
    ASSERT_EQ(file.fault, "");
    ASSERT_EQ(file.faces.size(), 1u);
    const GlyphFace& face = file.faces[0];
    EXPECT_EQ(face.cellHeight, TextFontHeight);
    EXPECT_EQ(face.weight, TextFontWeight);
    std::u16string drawn = u"-0123456789";
    for (char16_t c = 0x20; c < 0x7F; ++c)
        drawn.push_back(c);
    for (const ScriptLine& line : script)
        drawn += line.text;
    for (char16_t c : drawn) {
        const auto glyph = face.glyphs.find(c);
        ASSERT_NE(glyph, face.glyphs.end()) << "no glyph for U+" << std::hex << uint32_t(c);
        EXPECT_GT(glyph->second.advance, 0) << "U+" << std::hex << uint32_t(c);
        EXPECT_EQ(glyph->second.width == 0, c == u' ') << "U+" << std::hex << uint32_t(c);
    }
}

}  // namespace
