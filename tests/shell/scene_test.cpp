/*
 * Runs single frame ticks and checks how the current scene is polled, drawn and replaced. A scene
 * asks for a successor through a request, and the frame tick carries it out at its end, after the
 * old scene has drawn. The new scene then does its first-entry step on the following tick. Draw
 * captures and the sound log show which scene acted.
 */
#include <gtest/gtest.h>

#include "audio/channels.h"
#include "frontend/boot.h"
#include "frontend/menu.h"
#include "frontend/title.h"
#include "gfx/device.h"
#include "input/input.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "shell/scene.h"
#include "support/draw_capture.h"
#include "support/tick_driver.h"
#include "world/resets.h"

namespace {

// Held input is cleared both before and after a test, since a key left for the next poll would
// otherwise reach a later test.
class FrameTick : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        holdForNextPoll({});
    }
    void TearDown() override { holdForNextPoll({}); }
};

TEST_F(FrameTick, UnknownSceneStillPollsButDrawsNothing)
{
    // These ids match no scene and stand for a value just past the known ones, a negative one and
    // a large one.
    for (const SceneId scene : {3, -1, 1000}) {
        resetAllRecords();
        currentScene = scene;
        holdForNextPoll({{DIK_Z}, 100, 100, true});
        DrawCapture capture;
        frameTick();
        EXPECT_EQ(actionFlags.confirmPressed, 1) << scene;
        EXPECT_EQ(inputState.leftClick, 1) << scene;
        EXPECT_EQ(gfxDevice.presentCount, 0) << scene;
        EXPECT_FALSE(gfxDevice.sceneOpen) << scene;
        EXPECT_TRUE(capture.draws.empty()) << scene;
        EXPECT_EQ(currentScene, scene);
    }
}

TEST_F(FrameTick, SwitchingTickDrawsTheOldSceneAndTheNewOneStartsNext)
{
    currentScene = SceneGame;
    // This marks the game scene as already entered, so the tick goes on with the state set up
    // below.
    sceneInitialised = 1;
    newGame(gameState);
    gameState.chapter = 1;
    gameState.menuOpen = 1;
    gameState.menuPage = MenuPageMain;
    menuScreen.stage = 2;  // fading out to the title
    // The fade is close to its end, so the single tick below completes it and asks for the title.
    menuScreen.screenAlpha = 250;
    titleAlpha = 12;  // left over from the title's fade out
    titlePhase = TitleFadeOut;
    titleStartRequested = 1;
    {
        // The inner scope ends this capture before the second tick, which records its draws in one
        // of its own.
        DrawCapture capture;
        frameTick();
        EXPECT_EQ(currentScene, SceneTitle);
        EXPECT_EQ(requestedScene, NoSceneRequest);
        // The cleared flag is what makes the next tick run the title's first-entry step.
        EXPECT_EQ(sceneInitialised, 0);
        EXPECT_EQ(titleAlpha, 255);  // the title starts on its fade in
        EXPECT_EQ(titlePhase, TitleFadeIn);
        EXPECT_EQ(titleStartRequested, 0);
        EXPECT_TRUE(capture.drew(gamemapBank));  // the map, under the menu
        EXPECT_FALSE(capture.drew(titleBank));
        EXPECT_EQ(gfxDevice.presentCount, 1);
    }
    // Clearing the log makes its front entry the first sound of the second tick.
    soundRequestLog.clear();
    DrawCapture capture;
    frameTick();
    EXPECT_EQ(sceneInitialised, 1);
    ASSERT_FALSE(soundRequestLog.empty());
    EXPECT_EQ(soundRequestLog.front(), "music 0");  // the title's first-entry step
    EXPECT_TRUE(capture.drew(titleBank));
    EXPECT_FALSE(capture.drew(gamemapBank));
    EXPECT_EQ(gfxDevice.presentCount, 2);
}

TEST_F(FrameTick, FinishLoadingAsksForTheTitleAndSeedsFromTheTickCount)
{
    titleAlpha = 12;
    sceneInitialised = 1;
    platform::fixTickCount(424242);
    // Called directly, with no frame tick around it, so only the request may change: the scene,
    // its flag and the title's fade stay as they were.
    finishLoading();
    const int32_t first = platform::nextRandom();
    EXPECT_EQ(requestedScene, SceneTitle);
    EXPECT_EQ(currentScene, SceneBoot);  // the switch is the frame tick's, at the tick's end
    EXPECT_EQ(sceneInitialised, 1);
    EXPECT_EQ(titleAlpha, 12);
    // Seeding again with the same number must repeat the value drawn after loading, which shows
    // where the seed came from.
    platform::seedRandom(424242);
    EXPECT_EQ(first, platform::nextRandom());
}

}  // namespace
