#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lib/png/png_file.h"
#include "support/png_fixture.h"
#include "tools/tadpack/refilter.h"

namespace {

constexpr uint32_t Width = 61, Height = 23;

// Samples that vary smoothly with some grain, as the game's pictures do.
std::vector<uint8_t> rawSamples(unsigned channels)
{
    std::mt19937 random(31);
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < Height; ++y)
        for (uint32_t x = 0; x < Width * channels; ++x)
            raw.push_back(uint8_t(x * 3 + y * 5 + random() % 7));
    return raw;
}

// A picture whose rows use every filter, compressed at zlib's fastest level,
// with a text chunk before its image data.
std::vector<uint8_t> pictureOf(uint8_t colourType, uint8_t bitDepth, std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {})
{
    const unsigned channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
    const unsigned bytesPerSample = bitDepth / 8;
    std::vector<uint8_t> raw = rawSamples(channels * bytesPerSample);
    PngParts parts;
    parts.width = Width;
    parts.height = Height;
    parts.bitDepth = bitDepth;
    parts.colourType = colourType;
    chunks.insert(chunks.begin(), {"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'}});
    parts.chunks = chunks;
    const size_t rowBytes = size_t(Width) * channels * bytesPerSample;
    parts.stream = zlibStream(filterRows(raw, rowBytes, channels * bytesPerSample, {3, 4, 3, 1, 4}), 1, Z_DEFAULT_STRATEGY);
    return pngFile(parts);
}

platform::DecodedImage decoded(const std::vector<uint8_t>& png)
{
    platform::DecodedImage image;
    EXPECT_TRUE(platform::png::decodePng(png.data(), png.size(), image)) << (image.refusal ? image.refusal : "");
    return image;
}

uint32_t bigEndian32(const uint8_t* at) { return uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

// The chunk types in order, and the image data's inflated bytes.
struct Layout {
    std::vector<std::string> types;
    std::vector<uint8_t> imageData;
};

Layout layoutOf(const std::vector<uint8_t>& png, size_t inflatedSize)
{
    Layout layout;
    std::vector<uint8_t> stream;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian32(&png[at]);
        layout.types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (layout.types.back() == "IDAT")
            stream.insert(stream.end(), &png[at + 8], &png[at + 8] + length);
        at += 12 + size_t{length};
    }
    layout.imageData.resize(inflatedSize);
    uLongf size = uLongf(inflatedSize);
    EXPECT_EQ(uncompress(layout.imageData.data(), &size, stream.data(), uLong(stream.size())), Z_OK);
    EXPECT_EQ(size, inflatedSize);
    return layout;
}

}  // namespace

// RGB and RGBA pictures come back with only None, Sub and Up rows, the same
// pixels, their other chunks in place and the image data in one chunk.
TEST(Refilter, EightBitColourPicturesTakeTheCheapFiltersAndKeepTheirPixels)
{
    for (const auto& [name, colourType, channels] : {std::tuple{"RGB", 2, 3u}, std::tuple{"RGBA", 6, 4u}}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> original = pictureOf(uint8_t(colourType), 8);
        const std::vector<uint8_t> refiltered = refilteredPng(original);
        ASSERT_NE(refiltered, original);
        EXPECT_LE(double(refiltered.size()), RefilterGrowthAllowed * double(original.size()));
        const platform::DecodedImage before = decoded(original), after = decoded(refiltered);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_EQ(after.argb, before.argb);
        const size_t stride = size_t(Width) * channels + 1;
        const Layout layout = layoutOf(refiltered, stride * Height);
        EXPECT_EQ(layout.types, (std::vector<std::string>{"IHDR", "tEXt", "IDAT", "IEND"}));
        for (uint32_t y = 0; y < Height; ++y)
            EXPECT_LE(layout.imageData[y * stride], 2) << "row " << y;
    }
}

// What the refilter must not rewrite, or cannot rewrite within the growth
// allowed, comes back byte for byte.
TEST(Refilter, OtherPicturesAndTooMuchGrowthLeaveTheFileAsItIs)
{
    const std::vector<uint8_t> palette(3 * 16, 0x40);
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        double allowedGrowth;
    } cases[] = {
        {"16-bit RGB", pictureOf(2, 16), RefilterGrowthAllowed},
        {"RGB with a transparent colour", pictureOf(2, 8, {{"tRNS", {0, 1, 0, 2, 0, 3}}}), RefilterGrowthAllowed},
        {"gray", pictureOf(0, 8), RefilterGrowthAllowed},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, RefilterGrowthAllowed},
        {"RGBA that would have to halve", pictureOf(6, 8), 0.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refilteredPng(c.file, c.allowedGrowth), c.file) << c.name;
}
