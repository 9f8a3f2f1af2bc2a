// Every picture the game ships decodes with the game's decoder to exactly the
// pixels SDL_image, the decoder it replaced, makes of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/pack_format.h"
#include "platform/platform.h"
#include "support/sdl_image_decode.h"

namespace {

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed ASSERT returns from this function only, so the caller goes on to the next picture; name
// tells which one failed.
void expectSameAsSdlImage(const uint8_t* bytes, size_t size, const std::string& name)
{
    platform::DecodedImage ours;
    platform::DecodedImage reference;
    // The reference goes first: if SDL_image cannot read the bytes there is nothing to compare,
    // and the game's decoder is not blamed.
    ASSERT_TRUE(decodeWithSdlImage(bytes, size, reference)) << name;
    ASSERT_TRUE(platform::decodeImage(bytes, size, ours)) << name;
    EXPECT_EQ(ours.width, reference.width) << name;
    EXPECT_EQ(ours.height, reference.height) << name;
    // Compared inside EXPECT_TRUE so that a mismatch prints a short message, where EXPECT_EQ would
    // print pixel values.
    EXPECT_TRUE(ours.argb == reference.argb) << name << ": the pixels differ";
}

TEST(DecoderReference, EveryShippedPictureDecodesToTheFormerPixels)
{
    const std::filesystem::path data = std::filesystem::path(GLOAMHALL_BUILD_DIR) / "data";
    int packs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "pic")) {
        ++packs;
        const std::vector<uint8_t> pack = readWhole(entry.path());
        const PackLayout layout = readPackLayout(pack.data(), pack.size());
        EXPECT_EQ(layout.fault, "") << entry.path();
        // Each image is decoded in place from the pack's bytes, at its slot's offset and length.
        for (size_t slot = 0; slot < layout.images.size(); ++slot)
            expectSameAsSdlImage(pack.data() + layout.images[slot].offset, layout.images[slot].length,
                                 entry.path().filename().string() + " image " + std::to_string(slot));
    }
    for (const auto& entry : std::filesystem::directory_iterator(data / "icon")) {
        const std::vector<uint8_t> icon = readWhole(entry.path());
        expectSameAsSdlImage(icon.data(), icon.size(), entry.path().filename().string());
    }
    // An empty folder would run no comparison and still pass, so the number of packs is checked
    // too.
    EXPECT_EQ(packs, 12) << "the data folder lacks some of the game's packs";
}

}  // namespace
