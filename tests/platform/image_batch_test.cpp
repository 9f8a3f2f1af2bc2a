#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "lib/image/image_info.h"
#include "platform/image_batch.h"
#include "platform/platform.h"

namespace {

struct Batch {
    std::vector<std::vector<uint8_t>> files;
    std::vector<platform::EncodedImage> images() const
    {
        std::vector<platform::EncodedImage> out;
        for (const std::vector<uint8_t>& file : files)
            out.push_back(platform::EncodedImage{file.data(), file.size()});
        return out;
    }
};

// Pictures of 100 pixels each and of other sizes, with one whose header reads
// but whose pixels are cut off (it states 100 pixels and decodes none) and
// one that is no picture at all.
Batch mixedBatch()
{
    Batch batch;
    for (int i = 0; i < 9; ++i)
        batch.files.push_back(bmpFile(10, 10, 0x102030u * uint32_t(i + 1)));
    batch.files[2].resize(60);
    batch.files[5] = {1, 2, 3};
    batch.files.push_back(bmpFile(31, 7, 0xFFEEDDu));
    batch.files.push_back(bmpFile(640, 3, 0x808080u));
    return batch;
}

// The budget rule as a one-by-one loop states it: an image is decoded when
// all its decode holds fits beside the pictures stated before it.
std::vector<platform::DecodedImage> oneByOne(const std::vector<platform::EncodedImage>& images, size_t budget)
{
    std::vector<platform::DecodedImage> out;
    size_t pictures = 0;
    for (const platform::EncodedImage& image : images) {
        platform::ImageInfo info;
        platform::readImageInfo(image.bytes, image.size, info);
        if (pictures + platform::decodeHoldBytes(info) > budget)
            break;
        pictures += platform::statedPictureBytes(info);
        out.emplace_back();
        platform::decodeImage(image.bytes, image.size, out.back());
    }
    return out;
}

TEST(ImageBatch, DecodesAsOneByOneUpToTheSameImageForEveryBudget)
{
    const Batch batch = mixedBatch();
    const std::vector<platform::EncodedImage> images = batch.images();
    platform::ImageInfo first;
    ASSERT_TRUE(platform::readImageInfo(images[0].bytes, images[0].size, first));
    const size_t hold = platform::decodeHoldBytes(first);  // a 10 by 10 picture's
    // None; the first alone; two and three pictures beside the next one's
    // decode; all but the widest; all.
    for (size_t budget : {size_t{0}, hold - 1, hold, hold + 800, hold + 1200, hold + 20000, size_t{1} << 22})
        for (unsigned threads : {1u, 3u, 0u}) {
            const std::vector<platform::DecodedImage> expected = oneByOne(images, budget);
            const std::vector<platform::DecodedImage> together = platform::decodeImages(images, budget, threads);
            ASSERT_EQ(together.size(), expected.size()) << "budget " << budget << ", threads " << threads;
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(together[i].width, expected[i].width) << "image " << i << ", budget " << budget;
                EXPECT_EQ(together[i].height, expected[i].height) << "image " << i;
                EXPECT_EQ(together[i].argb, expected[i].argb) << "image " << i;
            }
        }
    const std::vector<platform::DecodedImage> all = platform::decodeImages(images, size_t{1} << 22);
    ASSERT_EQ(all.size(), images.size());
    EXPECT_EQ(all[2].width, 0);  // cut off
    EXPECT_EQ(all[5].width, 0);  // no picture
    EXPECT_EQ(all[10].width, 640);
    EXPECT_EQ(all[10].argb.front(), 0xFF808080u);
}

// An 8-bit BMP of two palette colours: the left half index 0, the right 1.
std::vector<uint8_t> palettedBmp(int width, int height, uint32_t colour0, uint32_t colour1)
{
    const int rowBytes = (width + 3) / 4 * 4;
    std::vector<uint8_t> out{'B', 'M'};
    const auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    put(uint32_t(54 + 8 + rowBytes * height), 4);
    put(0, 4);
    put(54 + 8, 4);
    for (uint32_t field : {40u, uint32_t(width), uint32_t(height)})
        put(field, 4);
    put(1, 2);
    put(8, 2);
    for (uint32_t field : {0u, 0u, 0u, 0u, 2u, 0u})
        put(field, 4);
    put(colour0 & 0xFFFFFF, 4);
    put(colour1 & 0xFFFFFF, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < rowBytes; ++x)
            out.push_back(x >= width / 2 ? 1 : 0);
    return out;
}

TEST(ImageBatch, PalettedPicturesDecodeThroughTheirPalette)
{
    const std::vector<uint8_t> file = palettedBmp(6, 3, 0x112233u, 0xA0B0C0u);
    const std::vector<platform::DecodedImage> decoded = platform::decodeImages({{file.data(), file.size()}}, size_t{1} << 20);
    ASSERT_EQ(decoded.size(), 1u);
    ASSERT_EQ(decoded[0].width, 6);
    ASSERT_EQ(decoded[0].height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(decoded[0].argb[size_t(y) * 6 + x], x >= 3 ? 0xFFA0B0C0u : 0xFF112233u) << x << "," << y;
}

TEST(ImageBatch, NoImagesGiveNoResults) { EXPECT_TRUE(platform::decodeImages({}, 100).empty()); }

}  // namespace
