// A player's own pack, given with --data, may hold its pictures in every
// format the game reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <iostream>
#include <string>
#include <vector>

#include "audio/sound_fixtures.h"
#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "gfx/sprite.h"
#include "shell/records.h"
#include "platform/platform.h"
#include "support/picture_fixtures.h"

namespace {

namespace fs = std::filesystem;

// convert's options and output for a picture with and without alpha, in turn.
const char* const formatsWithAlpha[] = {"BMP:{}.bmp", "-compress RLE -orient TopLeft {}.tga",
                                        "-define dds:compression=none -define dds:mipmaps=0 {}.dds", "{}.png"};
// The last space-separated word of each entry is the output and what comes before it is options,
// so an entry needs exactly one {} and no space after it. The two .ppm entries differ only in the
// options that precede the output.
const char* const opaqueFormats[] = {"-type TrueColor BMP3:{}.bmp", "-quality 95 {}.jpg", "-compress RLE {}-rle.tga",
                                     "{}.ppm", "-define dds:compression=none -define dds:mipmaps=0 {}.dds",
                                     "-compress None {}.ppm", "{}.pfm"};

// Alpha is the top byte: 0xFF336699 >> 24 gives 0xFF and counts as opaque, 0x80336699 gives 0x80
// and ends the search. A picture whose pixels are all 0xFF there is opaque whatever its source
// format could hold.
bool hasAlpha(const platform::DecodedImage& picture)
{
    for (const uint32_t pixel : picture.argb)
        if (pixel >> 24 != 0xFF)
            return true;
    return false;
}

// The header is made from the lengths alone, so the images must follow in the same order and
// without gaps. An empty image still takes an entry, which keeps later slots at their numbers.
std::vector<uint8_t> packOf(const std::vector<std::vector<uint8_t>>& images)
{
    std::vector<size_t> lengths;
    for (const auto& image : images)
        lengths.push_back(image.size());
    const std::string header = packHeader(lengths);
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (const auto& image : images)
        bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

// The vectors run in parallel: index n in each belongs to slot n of the pack.
struct MixedPack {
    std::vector<std::vector<uint8_t>> files;        // each picture in its format
    std::vector<std::string> formats;               // their extensions
    std::vector<platform::DecodedImage> reference;  // ImageMagick's decode of each
    // The same decodes as PNG files, to build the pack of the comparison run.
    std::vector<std::vector<uint8_t>> referencePngs;
};

// The pack's pictures, each in the next format that keeps its alpha.
MixedPack mixedPack(const std::string& pack, const std::string& folder)
{
    const std::vector<uint8_t> original = fixtures::readFile(std::string(GLOAMHALL_BUILD_DIR) + "/data/pic/" + pack);
    // Only the number of slots is taken from the layout; the pixels come from gamePicture.
    const PackLayout layout = readPackLayout(original.data(), original.size());
    MixedPack mixed;
    // Each list has its own turn, so both are walked from their start: opaque, alpha, opaque takes
    // BMP3, BMP, then JPEG.
    size_t opaqueTurn = 0, alphaTurn = 0;
    for (size_t slot = 0; slot < layout.images.size(); ++slot) {
        const platform::DecodedImage picture = fixtures::gamePicture(pack, slot);
        const std::string stem = folder + "/" + std::to_string(slot);
        EXPECT_TRUE(platform::writePng(stem + ".png", picture.argb.data(), picture.width, picture.height));
        std::string format = hasAlpha(picture) ? formatsWithAlpha[alphaTurn++ % std::size(formatsWithAlpha)]
                                               : opaqueFormats[opaqueTurn++ % std::size(opaqueFormats)];
        // For slot 3, "-quality 95 {}.jpg" becomes "-quality 95 <folder>/3-made.jpg", split at the
        // last space into options and output. The folder's path must therefore hold no space. The
        // "-made" keeps the PNG entry from writing over the picture it is converted from.
        format.replace(format.find("{}"), 2, stem + "-made");
        const size_t split = format.rfind(' ');
        const std::string options = split == std::string::npos ? "" : format.substr(0, split);
        const std::string output = format.substr(split == std::string::npos ? 0 : split + 1);
        mixed.files.push_back(fixtures::convertPicture(stem + ".png", options, output));
        EXPECT_FALSE(mixed.files.back().empty()) << output;
        mixed.formats.push_back(output.substr(output.rfind('.')));
        // Drops a prefix such as BMP3: to leave the plain path. Without a colon find gives npos,
        // and npos + 1 wraps to 0, so the whole output is kept.
        const std::string file = output.substr(output.find(':') + 1);
        // Decodes the converted file, not the source picture, so what JPEG loses in the conversion
        // does not count against the game's decoder.
        mixed.reference.push_back(fixtures::referenceDecode(file));
        const platform::DecodedImage& reference = mixed.reference.back();
        EXPECT_TRUE(platform::writePng(stem + "-reference.png", reference.argb.data(), reference.width, reference.height));
        mixed.referencePngs.push_back(fixtures::readFile(stem + "-reference.png"));
    }
    return mixed;
}

// The game's data with links to everything but pack, which is given.
void dataWithPack(const fs::path& data, const std::string& pack, const std::vector<uint8_t>& bytes)
{
    const fs::path built = fs::path(GLOAMHALL_BUILD_DIR) / "data";
    fs::create_directories(data / "pic");
    for (const auto& entry : fs::directory_iterator(built))
        if (entry.path().filename() != "pic")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    // The pack's own link is left out because writing to that name below would otherwise go
    // through the link into the build's data. For the same reason pic is a real folder here, not a
    // link.
    for (const auto& entry : fs::directory_iterator(built / "pic"))
        if (entry.path().filename() != pack)
            fs::create_symlink(entry.path(), data / "pic" / entry.path().filename());
    fixtures::writeFile((data / "pic" / pack).string(), bytes);
}

// The title at tick 200 of a headless run on data; its warnings in warnings.
platform::DecodedImage titleShot(const fs::path& folder, const fs::path& data, std::string& warnings)
{
    const fs::path shot = folder / "title.png", err = folder / "stderr.txt";
    // The seed is fixed so that two runs can differ only by their data. The shell opens stderr.txt
    // before the game starts, so folder must already exist; the single quotes allow spaces in the
    // paths.
    const std::string command = std::string("'") + GLOAMHALL_BINARY + "' --headless --seed 1 --ticks 201 --data '" +
                                data.string() + "' --save '" + (folder / "save").string() + "' --screenshot 200:'" +
                                shot.string() + "' 2>'" + err.string() + "'";
    EXPECT_TRUE(fixtures::runCommand(command)) << command;
    const std::vector<uint8_t> err_bytes = fixtures::readFile(err.string());
    warnings.assign(err_bytes.begin(), err_bytes.end());
    const std::vector<uint8_t> png = fixtures::readFile(shot.string());
    platform::DecodedImage picture;
    EXPECT_TRUE(platform::decodeImage(png.data(), png.size(), picture));
    return picture;
}

class MixedFormatsPack : public ::testing::Test {
protected:
    void SetUp() override { resetAllRecords(); }
    // The texture store and the records outlive a test, so they are cleared here even when an
    // ASSERT has left the test early.
    void TearDown() override
    {
        clearTextureStore();
        resetAllRecords();
    }
};

// The title pack with its pictures in JPEG, BMP, TGA, PPM, DDS and PFM:
// the bank holds ImageMagick's decode of each (JPEG within 2 levels), and a
// headless run shows the title as with those decodes, without a warning.
TEST_F(MixedFormatsPack, TitlePackInEveryFormatLoadsAndShowsItsPictures)
{
    TemporaryFolder folder{"gloamhall-mixed-pack"};
    const MixedPack mixed = mixedPack("title.tad", folder.path.string());
    const std::set<std::string> formats(mixed.formats.begin(), mixed.formats.end());
    // This also fixes the mix of the title pack: .pfm is the seventh opaque entry, so at least
    // seven pictures are opaque, and .png is the fourth with alpha, so at most three have any.
    EXPECT_EQ(formats, (std::set<std::string>{".bmp", ".dds", ".jpg", ".pfm", ".ppm", ".tga"}));
    const std::vector<uint8_t> pack = packOf(mixed.files);
    SpriteBank bank;
    testing::internal::CaptureStderr();
    loadImagePackBytes(pack.data(), pack.size(), "pic/title.tad", bank);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (size_t slot = 0; slot < mixed.files.size(); ++slot) {
        ASSERT_NE(bank.textures[slot], nullptr) << slot;
        const platform::DecodedImage loaded{bank.textures[slot]->width, bank.textures[slot]->height,
                                            bank.textures[slot]->pixels, nullptr};
        const int difference = fixtures::largestDifference(loaded, mixed.reference[slot]);
        // A negative difference would pass the upper bound alone, so it is ruled out first.
        EXPECT_GE(difference, 0) << mixed.formats[slot];
        EXPECT_LE(difference, mixed.formats[slot] == ".jpg" ? 2 : 0) << mixed.formats[slot];
    }
    dataWithPack(folder.path / "mixed", "title.tad", pack);
    dataWithPack(folder.path / "reference", "title.tad", packOf(mixed.referencePngs));
    std::string mixedWarnings, referenceWarnings;
    // Each run has its own folder, or the second would overwrite the first's title.png and
    // stderr.txt and start from its save folder.
    fs::create_directories(folder.path / "run-mixed");
    fs::create_directories(folder.path / "run-reference");
    const platform::DecodedImage shown = titleShot(folder.path / "run-mixed", folder.path / "mixed", mixedWarnings);
    const platform::DecodedImage expected =
        titleShot(folder.path / "run-reference", folder.path / "reference", referenceWarnings);
    EXPECT_EQ(mixedWarnings, "");
    EXPECT_EQ(referenceWarnings, "");
    const int difference = fixtures::largestDifference(shown, expected);
    EXPECT_GE(difference, 0);
    // The title may show JPEG pictures, so the whole screen gets their tolerance of 2 levels.
    EXPECT_LE(difference, 2);
}

}  // namespace
