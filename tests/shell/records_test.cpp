/*
 * Changes values across the global records and the random generator, resets everything and expects
 * the starting values back. A record added to the program needs a line in both halves of the test,
 * one that moves it off its start value and one that checks it after the reset.
 */
#include <gtest/gtest.h>

#include "audio/channels.h"
#include "frontend/boot.h"
#include "frontend/menu.h"
#include "frontend/title.h"
#include "input/input.h"
#include "platform/platform.h"
#include "records/game_state.h"
#include "records/scene_request.h"
#include "settings/settings.h"
#include "shell/records.h"
#include "world/hotspots.h"

TEST(Records, ResetRestoresProgramStart)
{
    resetAllRecords();
    // Drawn right after a reset, this number marks the generator's starting state. Reseeding with
    // 99 below moves the generator away from it, and the last check draws again.
    const int32_t firstRandom = platform::nextRandom();
    currentScene = SceneGame;
    sceneInitialised = 1;
    inputState.keyHeld[DIK_Z] = 1;
    actionFlags.confirmPressed = 1;
    bootPhase = BootLoading;
    titleAlpha = 9;
    menuScreen.stage = 2;
    gameState.fadeAlpha = 7;
    gameState.apparitionB.alpha = 150;
    playerState.body.x = 80.0f;
    hotspotCount = 12;
    audioSettings.volume[1] = 3;
    progressMarks.eventMarks[5] = 1;
    soundRequestLog.push_back("music 0");
    platform::seedRandom(99);

    resetAllRecords();
    EXPECT_EQ(currentScene, SceneBoot);
    EXPECT_EQ(sceneInitialised, 0);
    EXPECT_EQ(inputState.keyHeld[DIK_Z], 0);
    EXPECT_EQ(actionFlags.confirmPressed, 0);
    EXPECT_EQ(bootPhase, BootFirstTick);
    EXPECT_EQ(titleAlpha, 0);
    EXPECT_EQ(menuScreen.stage, 0);
    EXPECT_EQ(gameState.fadeAlpha, 0);
    EXPECT_EQ(gameState.apparitionB.alpha, 0);
    EXPECT_EQ(playerState.body.x, 0.0f);
    EXPECT_EQ(hotspotCount, 0);
    // The volume starts at 80, so the reset has to restore defaults and not just clear memory.
    EXPECT_EQ(audioSettings.volume[1], 80);
    EXPECT_EQ(progressMarks.eventMarks[5], 0);
    EXPECT_TRUE(soundRequestLog.empty());
    EXPECT_EQ(platform::nextRandom(), firstRandom);  // the generator as at program start
}
