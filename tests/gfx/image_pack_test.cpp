#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/boot.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "gfx/sprite.h"
#include "platform/platform.h"
#include "records/scene_request.h"
#include "shell/records.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> packOf(const std::string& header, const std::vector<std::vector<uint8_t>>& images,
                            const std::string& trailer = "")
{
    std::vector<uint8_t> pack = bytesOf(header);
    for (const auto& image : images)
        pack.insert(pack.end(), image.begin(), image.end());
    const std::vector<uint8_t> tail = bytesOf(trailer);
    pack.insert(pack.end(), tail.begin(), tail.end());
    return pack;
}

PackLayout layoutOf(const std::vector<uint8_t>& pack) { return readPackLayout(pack.data(), pack.size()); }

std::vector<size_t> lengthsOf(const PackLayout& layout)
{
    std::vector<size_t> lengths;
    for (const PackEntry& entry : layout.images)
        lengths.push_back(entry.length);
    return lengths;
}

TEST(PackLayout, ThreeImageHeaderPlacesImageZeroAtByte21)
{
    const std::string header = packHeader({1200, 35000, 800});
    EXPECT_EQ(header, "3 q1200 q35000 q800 q");
    const PackLayout layout = layoutOf(packOf(header, {std::vector<uint8_t>(37000, 0)}));
    EXPECT_EQ(layout.fault, "");
    EXPECT_EQ(layout.count, 3);
    ASSERT_EQ(layout.images.size(), 3u);
    EXPECT_EQ(layout.images[0].offset, 21u);
    EXPECT_EQ(layout.images[1].offset, 1221u);
    EXPECT_EQ(layout.images[2].offset, 36221u);
    EXPECT_EQ(lengthsOf(layout), (std::vector<size_t>{1200, 35000, 800}));
}

TEST(PackLayout, FieldsReadAsScanningADecimalDoes)
{
    struct Case {
        std::string header;
        std::vector<size_t> lengths;
    };
    const Case cases[] = {
        {"2q3q4q", {3, 4}},
        {"  2 \t q\n 3 q +4 q", {3, 4}},
        {"2 images q3 bytes, roughly q4xyz q", {3, 4}},
        {"0 q", {}},
        {"-3 q5 q", {}},
        {"2 q0 q4 q", {0, 4}},  // a zero length keeps the read position
    };
    for (const Case& c : cases) {
        const PackLayout layout = layoutOf(packOf(c.header, {std::vector<uint8_t>(7, 'x')}, "trailing bytes"));
        EXPECT_EQ(layout.fault, "") << c.header;
        EXPECT_EQ(lengthsOf(layout), c.lengths) << c.header;
        size_t offset = c.header.size();
        for (const PackEntry& entry : layout.images) {
            EXPECT_EQ(entry.offset, offset) << c.header;
            offset += entry.length;
        }
    }
}

TEST(PackLayout, MalformedHeadersKeepWhatIsSoundAndNameTheFault)
{
    struct Case {
        std::string pack;
        std::vector<size_t> lengths;
        std::string fault;
    };
    const Case cases[] = {
        {"", {}, "the file is empty"},
        {"3", {}, "header field 0 has no closing \"q\""},
        {"2 q10 q", {}, "header field 2 has no closing \"q\" (the header states 2 images)"},
        {"x q", {}, "header field 0 has no number"},
        {"1 q- q", {}, "header field 1 has no number (the header states 1 images)"},
        {"1 q-5 q", {}, "image 0 has a negative length"},
        {"1 q99999999999 q", {}, "header field 1 is out of range (the header states 1 images)"},
        {"2 q3 q9 qabcdef", {3}, "image 1 (9 bytes) runs past the end of the file"},
        {"1 q" + std::string(2000, ' ') + "5 q", {}, "header field 1 is longer than 1023 bytes (the header states 1 images)"},
    };
    for (const Case& c : cases) {
        const PackLayout layout = layoutOf(bytesOf(c.pack));
        EXPECT_EQ(layout.fault, c.fault) << c.pack.substr(0, 20);
        EXPECT_EQ(lengthsOf(layout), c.lengths) << c.pack.substr(0, 20);
    }
}

TEST(PackLayout, MoreThan128ImagesLoadsTheFirst128)
{
    const PackLayout layout = layoutOf(bytesOf(packHeader(std::vector<size_t>(300, 0))));
    EXPECT_EQ(layout.count, 300);
    EXPECT_EQ(layout.images.size(), 128u);
    EXPECT_EQ(layout.fault, "300 images; only the first 128 are loaded");
}

class PackLoading : public ::testing::Test {
protected:
    void SetUp() override { resetAllRecords(); }
};

TEST_F(PackLoading, ImagesDecodeIntoTheirSlotsAndBadOnesStayEmpty)
{
    const std::vector<uint8_t> red = bmpFile(3, 2, 0xFF0000);
    const std::vector<uint8_t> blue = bmpFile(1, 1, 0x0000FF);
    const std::vector<uint8_t> junk(40, 'j');
    const std::vector<uint8_t> pack =
        packOf(packHeader({red.size(), 0, junk.size(), blue.size()}), {red, junk, blue}, "ignored tail");
    const Texture* before = putTexture(cgBank, 1, 1, 1, {0});
    putTexture(cgBank, 5, 1, 1, {0});

    testing::internal::CaptureStderr();
    loadImagePackBytes(pack.data(), pack.size(), "pic/cg.tad", cgBank);
    const std::string warning = testing::internal::GetCapturedStderr();

    ASSERT_NE(cgBank.textures[0], nullptr);
    EXPECT_EQ(cgBank.textures[0]->width, 3);
    EXPECT_EQ(cgBank.textures[0]->height, 2);
    EXPECT_EQ(cgBank.textures[0]->pixels[5], 0xFFFF0000u);
    EXPECT_NE(cgBank.textures[1], before);
    EXPECT_EQ(cgBank.textures[1], nullptr);
    EXPECT_EQ(cgBank.textures[2], nullptr);
    ASSERT_NE(cgBank.textures[3], nullptr);
    EXPECT_EQ(cgBank.textures[3]->pixels[0], 0xFF0000FFu);
    EXPECT_NE(cgBank.textures[5], nullptr);  // past the pack's images: untouched
    EXPECT_EQ(warning, "gloamhall: pic/cg.tad: malformed image pack: image 2 (not a picture in a format the game "
                       "reads) cannot be decoded\n");
}

TEST_F(PackLoading, CountOfZeroOrLessLeavesTheBankAsItWas)
{
    for (std::string header : {"0 q", "-2 q"}) {
        const Texture* kept = putTexture(titleBank, 0, 1, 1, {0});
        const std::vector<uint8_t> pack = packOf(header, {bmpFile(1, 1, 0)});
        testing::internal::CaptureStderr();
        loadImagePackBytes(pack.data(), pack.size(), "pic/title.tad", titleBank);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(titleBank.textures[0], kept);
    }
}

TEST_F(PackLoading, CutPackLoadsTheImagesBeforeTheCutAndWarnsOnce)
{
    const std::vector<uint8_t> image = bmpFile(2, 2, 0x00FF00);
    std::vector<uint8_t> pack = packOf(packHeader({image.size(), image.size()}), {image, image});
    pack.pop_back();
    testing::internal::CaptureStderr();
    loadImagePackBytes(pack.data(), pack.size(), "pic/stand.tad", standBank);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "gloamhall: pic/stand.tad: malformed image pack: image 1 (70 bytes) runs past the end of the file\n");
    EXPECT_NE(standBank.textures[0], nullptr);
    EXPECT_EQ(standBank.textures[1], nullptr);
}

TEST_F(PackLoading, LoadSequencePresentsOneLoadingFramePerPackThenAsksForTheTitle)
{
    testing::internal::CaptureStderr();
    loadAllPacks();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gfxDevice.presentCount, 11);
    EXPECT_EQ(requestedScene, SceneTitle);
}

TEST(ImageDecoding, RoundTripsThroughPngWithAlpha)
{
    const std::vector<uint32_t> pixels = {0xFF102030u, 0x80FFFFFFu, 0x00000000u, 0xFFFF0000u, 0x40405060u, 0xFF00FF00u};
    const std::string path = testing::TempDir() + "gfx_roundtrip.png";
    ASSERT_TRUE(platform::writePng(path, pixels.data(), 3, 2));
    std::vector<uint8_t> bytes;
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        int c;
        while ((c = std::fgetc(file)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    platform::DecodedImage image;
    ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.argb, pixels);
    for (size_t cut : {size_t{0}, size_t{20}, bytes.size() / 2})
        EXPECT_FALSE(platform::decodeImage(bytes.data(), cut, image)) << cut;
}

TEST(ImageDecoding, RefusesAbsurdSizesBeforeDecoding)
{
    // A PNG signature and header claiming 100000 by 100000 pixels, nothing after.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    platform::DecodedImage image;
    EXPECT_FALSE(platform::decodeImage(png.data(), png.size(), image));
    std::vector<uint8_t> bmp = bmpFile(1, 1, 0);
    bmp[18] = 0xFF, bmp[19] = 0xFF, bmp[20] = 0xFF, bmp[21] = 0x00;  // 16 million pixels wide
    EXPECT_FALSE(platform::decodeImage(bmp.data(), bmp.size(), image));
    EXPECT_TRUE(image.argb.empty());
}

}  // namespace
