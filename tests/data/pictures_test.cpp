// The generated image packs, loaded through the game's own pack reader: every
// pack the game loads exists, and every slot the game draws holds a picture
// of the size it is drawn at, with transparency where it stands over others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "frontend/options.h"
#include "frontend/slider_layout.h"
#include "gfx/device.h"
#include "gfx/image_pack.h"
#include "gfx/sprite.h"
#include "platform/platform.h"
#include "shell/records.h"

namespace {

struct Slots {
    int first;
    int last;
    int width;
    int height;
};

struct PackContents {
    SpriteBank* bank;
    std::vector<Slots> slots;
};

const std::vector<PackContents>& packContents()
{
    static const std::vector<PackContents> packs = {
        {&logoBank, {{0, 0, 340, 120}}},
        {&loadBank, {{0, 0, 960, 540}}},
        {&cursorBank, {{0, 0, 32, 32}}},
        {&blackBank, {{0, 0, 8, 8}}},
        {&titleBank, {{0, 6, 960, 540}}},
        {&gamemapBank, {{0, 0, 1440, 540}, {1, 3, 1960, 540}}},
        {&girlwalkBank, {{0, 37, 225, 375}}},
        {&mapobjBank,
         {{0, 0, 50, 61}, {1, 1, 128, 128}, {2, 2, 60, 60}, {3, 3, 850, 190}, {4, 9, 1, 1}, {10, 11, 203, 269},
          {12, 13, 200, 100}, {14, 15, 60, 60}, {16, 16, 100, 100}, {17, 18, 130, 60}, {19, 21, 1, 1},
          {22, 22, 80, 80}}},
        {&dialogBank, {{0, 0, 960, 100}, {1, 5, 70, 45}}},
        {&standBank, {{0, 4, 320, 540}, {5, 5, 225, 375}}},
        {&cgBank, {{0, 2, 960, 540}}},
        {&optionBank,
         {{0, 0, 45, 48}, {1, 3, 140, 50}, {4, 4, 460, 40}, {5, 5, 48, 42}}},
    };
    return packs;
}

std::vector<uint8_t> readBuilt(const std::string& relative)
{
    std::ifstream in(std::string(GLOAMHALL_BUILD_DIR) + "/data/" + relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bank's pack as the bank list names it, with forward slashes.
std::string packFile(const PackContents& pack)
{
    std::string file = bankRowOf(pack.bank)->packPath;
    std::replace(file.begin(), file.end(), '\\', '/');
    return file;
}

void loadPack(const PackContents& pack)
{
    const std::vector<uint8_t> bytes = readBuilt(packFile(pack));
    ASSERT_FALSE(bytes.empty()) << packFile(pack) << " is missing or empty";
    loadImagePackBytes(bytes.data(), bytes.size(), packFile(pack), *pack.bank);
}

uint8_t alphaAt(const Texture& texture, int x, int y)
{
    return uint8_t(texture.pixels[size_t(y) * texture.width + x] >> 24);
}

bool rowHasInk(const Texture& texture, int y)
{
    for (int x = 0; x < texture.width; ++x)
        if (alphaAt(texture, x, y) > 128)
            return true;
    return false;
}

bool columnHasInk(const Texture& texture, int x)
{
    for (int y = 0; y < texture.height; ++y)
        if (alphaAt(texture, x, y) > 128)
            return true;
    return false;
}

bool fullyOpaque(const Texture& texture)
{
    for (uint32_t pixel : texture.pixels)
        if ((pixel >> 24) != 0xFF)
            return false;
    return true;
}

double relativeLuminance(uint32_t pixel)
{
    const auto linear = [](uint32_t channel) {
        const double c = (channel & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}

// The contrast ratio of lettering against its ground inside a box of a
// picture: the lettering's full strokes are the brightest few pixels, the
// ground the middle of them all.
double letteringContrast(const Texture& texture, int left, int top, int width, int height)
{
    std::vector<double> luminance;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            luminance.push_back(relativeLuminance(texture.pixels[size_t(y) * texture.width + x]));
    std::sort(luminance.begin(), luminance.end());
    const double ground = luminance[luminance.size() / 2];
    const double strokes = luminance[luminance.size() * 97 / 100];
    return (strokes + 0.05) / (ground + 0.05);
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { resetAllRecords(); }
};

TEST_F(Pictures, EverySlotTheGameDrawsIsFilledAtItsSize)
{
    EXPECT_EQ(packContents().size(), bankTable.size()) << "a bank of gfx/bank_list.h that this test leaves out";
    for (const PackContents& pack : packContents()) {
        SCOPED_TRACE(packFile(pack));
        loadPack(pack);
        int count = 0;
        for (const Slots& range : pack.slots) {
            for (int slot = range.first; slot <= range.last; ++slot, ++count) {
                const Texture* texture = pack.bank->textures[slot];
                ASSERT_NE(texture, nullptr) << "slot " << slot << " is empty";
                EXPECT_EQ(texture->width, range.width) << "slot " << slot;
                EXPECT_EQ(texture->height, range.height) << "slot " << slot;
            }
        }
        EXPECT_EQ(pack.bank->textures[count], nullptr) << "pack holds more pictures than the game uses";
        EXPECT_EQ(bankRowOf(pack.bank)->slotCount, count) << "the bank table's picture count";
    }
}

TEST_F(Pictures, BackgroundsAreOpaqueAndSpritesStandOnTransparency)
{
    for (const PackContents& pack : packContents())
        loadPack(pack);
    for (int room = 0; room < 4; ++room)
        EXPECT_TRUE(fullyOpaque(*gamemapBank.textures[room])) << "room " << room;
    EXPECT_TRUE(fullyOpaque(*titleBank.textures[6]));
    EXPECT_TRUE(fullyOpaque(*cgBank.textures[2]));
    EXPECT_TRUE(fullyOpaque(*loadBank.textures[0]));
    EXPECT_TRUE(fullyOpaque(*blackBank.textures[0]));

    // Pictures drawn over a room or a screen leave their corners clear.
    const std::vector<std::pair<const SpriteBank*, int>> sprites = {
        {&logoBank, 0},   {&girlwalkBank, 0}, {&girlwalkBank, 37}, {&mapobjBank, 0},  {&mapobjBank, 2},
        {&mapobjBank, 3}, {&mapobjBank, 12},  {&mapobjBank, 16},   {&standBank, 0},   {&standBank, 2},
        {&standBank, 5},  {&optionBank, 5},   {&mapobjBank, 22},   {&mapobjBank, 14}, {&mapobjBank, 15}};
    for (const auto& [bank, slot] : sprites) {
        const Texture& texture = *bank->textures[slot];
        EXPECT_EQ(alphaAt(texture, 0, 0), 0) << bankName(bank) << " " << slot;
        EXPECT_EQ(alphaAt(texture, texture.width - 1, 0), 0) << bankName(bank) << " " << slot;
    }
    for (int slot : {4, 9, 19, 21})
        EXPECT_EQ(alphaAt(*mapobjBank.textures[slot], 0, 0), 0) << "unused mapobj slot " << slot;
}

TEST_F(Pictures, HeroineStandsOnTheFloorLineWithHerHeadUnderTheMarker)
{
    loadPack(packContents()[6]);
    // The standing picture and every walking picture: feet near row 325, so the
    // floor shows below them, and the head top about 40 down.
    for (int slot = 0; slot <= 10; ++slot) {
        SCOPED_TRACE(slot);
        const Texture& texture = *girlwalkBank.textures[slot];
        int top = 0;
        while (top < texture.height && !rowHasInk(texture, top))
            ++top;
        int bottom = texture.height - 1;
        while (bottom > 0 && !rowHasInk(texture, bottom))
            --bottom;
        EXPECT_NEAR(top, 40, 12);
        EXPECT_NEAR(bottom, 325, 6);
    }
    // No pose reaches out of her picture: a cut-off hand would show as a hard edge.
    for (int slot = 0; slot < 38; ++slot) {
        const Texture& texture = *girlwalkBank.textures[slot];
        EXPECT_FALSE(columnHasInk(texture, 0)) << "picture " << slot << " is cut at the left";
        EXPECT_FALSE(columnHasInk(texture, texture.width - 1)) << "picture " << slot << " is cut at the right";
    }
}

TEST_F(Pictures, TitlePromptIsReadableOnItsBand)
{
    loadPack(packContents()[4]);
    // "CLICK OR PRESS ENTER", centred low on the title picture.
    EXPECT_GE(letteringContrast(*titleBank.textures[6], 355, 504, 250, 26), 4.5);
}

// The four speakers' plates: capitals at least 12 px tall, light on dark.
TEST_F(Pictures, NamePlatesAreLargeAndHighContrast)
{
    loadPack(packContents()[8]);
    for (int speaker = 1; speaker <= 4; ++speaker) {
        SCOPED_TRACE(speaker);
        const Texture& plate = *dialogBank.textures[speaker];
        EXPECT_GE(letteringContrast(plate, 6, 8, 58, 28), 7.0);
        int top = plate.height;
        int bottom = -1;
        for (int y = 6; y < 36; ++y)
            for (int x = 6; x < 64; ++x)
                if (relativeLuminance(plate.pixels[size_t(y) * plate.width + x]) > 0.4) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(bottom - top + 1, 12);
    }
}

TEST_F(Pictures, GlowFadesToNothingAtItsEdge)
{
    loadPack(packContents()[7]);
    const Texture& glow = *mapobjBank.textures[1];
    EXPECT_GT(alphaAt(glow, glow.width / 2, glow.height / 2), 200);
    EXPECT_EQ(alphaAt(glow, glow.width / 2, 0), 0);
    EXPECT_EQ(alphaAt(glow, 0, glow.height / 2), 0);
    EXPECT_EQ(alphaAt(glow, 0, 0), 0);
}

// Columns of one back-buffer row, from x0 to x1, grouped into runs of pixels
// brighter than black.
std::vector<std::pair<int, int>> litRuns(int y, int x0, int x1)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x <= x1; ++x) {
        const uint32_t pixel = gfxDevice.backBuffer[size_t(y) * BackBufferWidth + x];
        const bool lit = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) > 60;
        if (lit && !runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else if (lit)
            runs.push_back({x, x});
    }
    return runs;
}

// The options page with its knobs moved far off the screen: the track's
// groove begins and ends under the knob's middle at volume 0 and 100 (the
// knob's ring, 20 px across either way, covers the round ends), and its
// ticks stand where the knob's middle is at 0, 25, 50, 75 and 100.
TEST_F(Pictures, SliderTrackEndsAndTicksLieUnderTheKnob)
{
    loadPack(packContents()[11]);
    loadPack(packContents()[7]);
    openOptions();
    for (int32_t& volume : audioSettings.volume)
        volume = -1000;
    beginFrame();
    drawOptions();
    const double middleAt0 = sliderKnobX(0) - 0.5;
    const double middleAt100 = sliderKnobX(100) - 0.5;
    for (int slider = 0; slider < 3; ++slider) {
        SCOPED_TRACE(slider);
        const int rowY = 160 + 100 * slider;
        const std::vector<std::pair<int, int>> groove = litRuns(rowY, 240, 740);
        ASSERT_EQ(groove.size(), 1u);
        EXPECT_LE(groove[0].first, middleAt0);
        EXPECT_GT(groove[0].first, middleAt0 - 10);
        EXPECT_GE(groove[0].second, middleAt100);
        EXPECT_LT(groove[0].second, middleAt100 + 10);
        for (int tickY : {rowY - 11, rowY + 10}) {
            const std::vector<std::pair<int, int>> ticks = litRuns(tickY, 240, 740);
            ASSERT_EQ(ticks.size(), 5u) << "row " << tickY;
            for (int i = 0; i < 5; ++i)
                EXPECT_NEAR((ticks[i].first + ticks[i].second) / 2.0, sliderKnobX(25 * i) - 0.5, 1.0)
                    << "tick " << i << " of row " << tickY;
        }
    }
}

TEST(PictureIcon, WindowIconInBothSizes)
{
    for (int size : {16, 32}) {
        const std::vector<uint8_t> bytes = readBuilt("icon/gloamhall-" + std::to_string(size) + ".png");
        platform::DecodedImage image;
        ASSERT_TRUE(platform::decodeImage(bytes.data(), bytes.size(), image)) << size;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
    }
}

}  // namespace
