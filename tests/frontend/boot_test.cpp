/*
 * Runs the boot scene tick by tick, from the logo's fade in and out through loading to the switch
 * to the title. logoFrames drives the ticks and collects the logo's alphas, while steps and joined
 * build the sequences to compare them with. The settings test instead checks what the very first
 * tick loads from disk.
 */
#include <vector>

#include "audio/channels.h"
#include "frontend/boot.h"
#include "frontend/frontend_fixture.h"
#include "frontend/title.h"
#include "gfx/device.h"
#include "records/scene_request.h"
#include "settings/settings.h"
#include "shell/records.h"

using BootTest = FrontendTest;

// The logo alpha of every boot frame until the loading tick, with a click
// (button down at cursor y 100) held on the given tick, 0 for none.
static std::vector<uint32_t> logoFrames(FrontendTest& test, int clickTick, int& loadingTick)
{
    std::vector<uint32_t> alphas;
    // Ticks count from 1, so a clickTick of 0 never matches. The limit is far above the 138 ticks
    // a full boot takes and turns a stuck boot into a failure instead of an endless loop.
    for (int tick = 1; tick < 400; ++tick) {
        const int32_t presentsBefore = gfxDevice.presentCount;
        // Read before the tick, because it has to tell what the coming tick will do.
        const bool loading = bootPhase == BootLoading;
        const std::vector<Drawn> rows = test.tickDrawn({{}, 400, 100, tick == clickTick});
        const std::vector<uint32_t> logo = alphasOf(rows, "logoBank", 0);
        if (loading) {
            EXPECT_TRUE(logo.empty());
            // One black frame of the boot scene, then one loading frame per pack.
            EXPECT_EQ(gfxDevice.presentCount - presentsBefore, 12);
            EXPECT_EQ(alphasOf(rows, "loadBank", 0), std::vector<uint32_t>(11, 255));
            loadingTick = tick;
            return alphas;
        }
        EXPECT_EQ(logo.size(), 1u) << "tick " << tick;
        alphas.insert(alphas.end(), logo.begin(), logo.end());
    }
    ADD_FAILURE() << "the boot never loaded";
    return alphas;
}

static std::vector<uint32_t> steps(int from, int to, int step)
{
    std::vector<uint32_t> values;
    // The sign of the step picks the comparison, and the end value is included when it is hit. A
    // step of 0 would never end if from is at least to.
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values.push_back(static_cast<uint32_t>(v));
    return values;
}

static std::vector<uint32_t> joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(BootTest, LogoFadesInAndOutThenLoadsAndSwitchesToTheTitle)
{
    int loadingTick = 0;
    // The fade in has 85 values from 0 to 252 and then 255, 86 in all. The fade out starts at 255
    // again and takes 51 frames down to 5, so loading falls on tick 138.
    const std::vector<uint32_t> expected = joined(joined(steps(0, 252, 3), {255}), steps(255, 5, -5));
    ASSERT_EQ(expected.size(), 86u + 51u);
    EXPECT_EQ(logoFrames(*this, 0, loadingTick), expected);
    EXPECT_EQ(loadingTick, 86 + 51 + 1);
    EXPECT_EQ(currentScene, SceneTitle);
    EXPECT_EQ(sceneInitialised, 0);
    EXPECT_EQ(titleAlpha, 255);
    EXPECT_EQ(bootPhase, BootLoading);
    EXPECT_EQ(logoAlpha, 0);
    EXPECT_TRUE(banksAtRest());
    // The title's first entry is the next tick's.
    EXPECT_EQ(tick(), std::vector<std::string>{"music 0"});
}

TEST_F(BootTest, LogoIsCentredOnTheScreen)
{
    // The middle of 310 to 649 is 479.5 and that of 210 to 329 is 269.5, the same as for 0 to 959
    // and 0 to 539. The alpha is 0 because this is the first frame of the fade.
    EXPECT_EQ(rowsOf(tickDrawn(), "logoBank"), std::vector<Drawn>{quad("logoBank", 0, 310, 210, 649, 329, 0)});
}

TEST_F(BootTest, ClickCutsOnlyTheFadeIn)
{
    struct Case {
        int clickTick;
        std::vector<uint32_t> frames;
    };
    // The clicked tick still shows its own alpha, and the fade out starts from the next one up. A
    // click on tick 10 shows 27, then 30, 25 and so on down to 5. On tick 1 it shows 0, then 3,
    // and a further step of 5 would pass zero, so loading follows.
    const Case cases[] = {
        {1, {0, 3}},
        {10, joined(steps(0, 27, 3), steps(30, 5, -5))},
        {86, joined(joined(steps(0, 252, 3), {255}), steps(255, 5, -5))},   // the alpha-255 frame
        {100, joined(joined(steps(0, 252, 3), {255}), steps(255, 5, -5))},  // during the fade-out
    };
    for (const Case& c : cases) {
        startFresh();
        int loadingTick = 0;
        EXPECT_EQ(logoFrames(*this, c.clickTick, loadingTick), c.frames) << "click on tick " << c.clickTick;
        EXPECT_EQ(loadingTick, static_cast<int>(c.frames.size()) + 1);
        EXPECT_EQ(currentScene, SceneTitle);
    }
}

TEST_F(BootTest, FirstTickReadsTheSettingsAndSetsTheFirstEventMark)
{
    audioSettings.volume[0] = 40;
    audioSettings.volume[1] = 0;
    audioSettings.volume[2] = 100;
    progressMarks.chapterMarks[3] = 7;
    writeSettings();
    ASSERT_TRUE(std::filesystem::exists(settingsFile()));
    // Wipes the values in memory, so that only the file can bring them back on the first tick.
    resetAllRecords();

    tick();
    EXPECT_EQ(audioSettings.volume[0], 40);
    EXPECT_EQ(audioSettings.volume[1], 0);
    EXPECT_EQ(audioSettings.volume[2], 100);
    EXPECT_EQ(progressMarks.chapterMarks[3], 7);
    // The file was written without setting this mark, so the boot tick itself has to set it.
    EXPECT_EQ(progressMarks.eventMarks[0], 1);
    EXPECT_EQ(bootPhase, BootLogoIn);
}
