/*
 * Drives the three volume sliders with the mouse and checks the volume in memory, the saved
 * settings file, the sounds and the draws. Each test starts with the options page open and its
 * fade-in over. A drag is a press on the knob, ticks with the button held and a tick with it up,
 * so the order of ticks matters. Sliders count from 0 in volume and dragState but from 1 in
 * hoveredSlider, where 0 means none.
 */
#include <filesystem>
#include <vector>

#include "audio/channels.h"
#include "frontend/frontend_fixture.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "platform/platform.h"
#include "settings/settings.h"

class OptionsTest : public FrontendTest {
public:
    void SetUp() override
    {
        FrontendTest::SetUp();
        openActiveMenu(MenuPageOptions);
    }

    // Whether this tick rewrote the settings file, and its sounds.
    bool tickWrites(const Held& held, std::vector<std::string>* sounds = nullptr)
    {
        // Removing the file first makes its presence afterwards prove that this very tick wrote
        // it, even with unchanged contents.
        std::filesystem::remove(settingsFile());
        const std::vector<std::string> made = tick(held);
        if (sounds != nullptr)
            *sounds = made;
        return std::filesystem::exists(settingsFile());
    }

    // The volume the file holds for a slider.
    int32_t savedVolume(int32_t slider)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::readSaveFile(SettingsPath, SettingsFileSize, bytes));
        // decodeSettings writes into the live audioSettings, so they are set aside here and put
        // back before the next tick can see the decoded values.
        const AudioSettings kept = audioSettings;
        decodeSettings(bytes.data(), bytes.size());
        const int32_t saved = audioSettings.volume[slider];
        audioSettings = kept;
        return saved;
    }
};

// The track runs 405 pixels from x 275, so volume 80 gives 275 + 80 * 405 / 100 = 599. The way
// back is (x - 275) * 100 / 405, rounded down: x 400 gives 30.
static int32_t knobCentreX(int32_t volume) { return 275 + volume * 405 / 100; }
static int32_t rowY(int32_t slider) { return 163 + 100 * slider; }

TEST_F(OptionsTest, DragFollowsOnlyTheCursorsXClampedToTheTrack)
{
    struct Case {
        int32_t slider;
        int32_t startVolume;
        int32_t toX;
        int32_t volume;
    };
    // x 679 is one short of the track's end and rounds down from 99.75 to 99, while 680 gives the
    // full 100. 1200 and 3 lie off the track and are clamped to 100 and 0.
    const Case cases[] = {
        {0, 80, 679, 99}, {1, 80, 680, 100}, {2, 80, 275, 0}, {0, 80, 1200, 100},
        {1, 80, 3, 0},    {2, 40, 500, 55},
        {0, 150, 500, 55},  // a hand-edited value off the track comes back into range
    };
    for (const Case& c : cases) {
        audioSettings.volume[c.slider] = c.startVolume;
        tick({{}, knobCentreX(c.startVolume), rowY(c.slider), true});
        EXPECT_EQ(optionsScreen.dragState[c.slider], 1);
        // Far below the row: only x counts.
        tick({{}, c.toX, rowY(c.slider) + 250, true});
        tick({{}, c.toX, 20, false});
        EXPECT_EQ(audioSettings.volume[c.slider], c.volume) << "slider " << c.slider << " to x " << c.toX;
        // dragState is 0 after openOptions, 1 while the knob is held and 2 once the button is let
        // go.
        EXPECT_EQ(optionsScreen.dragState[c.slider], 2);
    }
}

TEST_F(OptionsTest, ReleasePlaysTheChannelsSampleThenSaves)
{
    const std::vector<std::string> releaseSounds[] = {{}, {"effect 0"}, {"voice 6"}};
    for (int32_t slider = 0; slider < 3; ++slider) {
        const int32_t y = rowY(slider);
        const bool music = slider == 0;
        // The music slider saves on every tick of its drag, the press included.
        EXPECT_EQ(tickWrites({{}, knobCentreX(80), y, true}), music);
        for (int32_t x = 560; x >= 400; x -= 40) {
            EXPECT_EQ(tickWrites({{}, x, y, true}), music) << "slider " << slider << " at x " << x;
            if (music) {
                EXPECT_EQ(savedVolume(0), (x - 275) * 100 / 405);
            }
        }
        std::vector<std::string> sounds;
        // The cursor was already at 400 on the last drag tick, so releasing the music slider there
        // writes nothing, while the other two save for the first time.
        EXPECT_EQ(tickWrites({{}, 400, y, false}, &sounds), !music);
        EXPECT_EQ(sounds, releaseSounds[slider]);
        EXPECT_EQ(audioSettings.volume[slider], 30);
        if (!music) {
            EXPECT_EQ(savedVolume(slider), 30);
        }
        // Released: nothing more is written.
        EXPECT_FALSE(tickWrites({{}, 300, y, false}));
    }
}

TEST_F(OptionsTest, MusicReleasedAtANewPlaceKeepsWhatIsHeardShownAndSavedAlike)
{
    tick({{}, knobCentreX(80), rowY(0), true});
    tick({{}, 440, rowY(0), true});
    // This release moves the knob from 440 to 400 in the same tick, so the file has to be written
    // once more.
    EXPECT_TRUE(tickWrites({{}, 400, rowY(0), false}));
    EXPECT_EQ(audioSettings.volume[0], 30);
    EXPECT_EQ(savedVolume(0), 30);
}

// Hover takes x 575 to 621 and a press takes x 576 to 622, so 575 highlights without starting a
// drag and 622 does the reverse. In y both take 143 to 183.
TEST_F(OptionsTest, PressBoxAndHoverBoxLieOnePixelApart)
{
    struct Case {
        int32_t x;
        int32_t y;
        int32_t hovered;  // hoveredSlider with the button up
        bool pressStarts;
    };
    // Volume 80 puts the knob's centre at x 599 on row y 163.
    const Case cases[] = {
        {574, 163, 0, false}, {575, 163, 1, false}, {576, 163, 1, true}, {621, 163, 1, true},
        {622, 163, 0, true},  {623, 163, 0, false}, {599, 142, 0, false}, {599, 143, 1, true}, {599, 183, 1, true},
        {599, 184, 0, false}, {400, 163, 0, false},  // on the track away from the knob
    };
    for (const Case& c : cases) {
        audioSettings.volume[0] = 80;
        // Clears dragState, so a case that starts no drag reads 0 and not the 2 an earlier release
        // left.
        openOptions();
        tick({{}, c.x, c.y, false});
        EXPECT_EQ(optionsScreen.hoveredSlider, c.hovered) << c.x << "," << c.y;
        tick({{}, c.x, c.y, true});
        EXPECT_EQ(optionsScreen.dragState[0], c.pressStarts ? 1 : 0) << c.x << "," << c.y;
        if (!c.pressStarts) {
            EXPECT_EQ(audioSettings.volume[0], 80);
        }
        tick({{}, c.x, c.y, false});
    }
}

TEST_F(OptionsTest, DrawsSlidersNumbersAndTheCloseIcon)
{
    // The music knob held at its place: opaque, and hovered.
    tick({{}, 599, 163, true});
    tick({{}, 599, 163, true});
    ASSERT_EQ(optionsScreen.hoveredSlider, 1);
    const std::vector<Drawn> rows = recordDraws(&drawOptions);
    std::vector<Drawn> expected;
    for (int32_t slider = 0; slider < 3; ++slider) {
        const float top = static_cast<float>(100 * slider);
        expected.push_back(quad("optionBank", slider + 1, 80, 135 + top, 219, 184 + top));
        expected.push_back(quad("optionBank", 4, 260, 140 + top, 719, 179 + top));
        expected.push_back(quad("optionBank", 5, 575, 142 + top, 622, 183 + top, slider == 0 ? 255 : 75));
    }
    for (int32_t slider = 0; slider < 3; ++slider)
        expected.push_back(Drawn{"text"});
    // The hovered knob is drawn a second time, above the numbers.
    expected.push_back(quad("optionBank", 5, 575, 142, 622, 183));
    expected.push_back(quad("mapobjBank", 22, 860, 435, 939, 514, 75));
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(banksAtRest());
}
