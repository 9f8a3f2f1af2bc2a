/*
 * Tests the game-over screen's choices, its fade to the title and its reset. showChoices writes
 * the records straight into the state where both entries can be chosen, and holdTicks then plays
 * the input whose effect on gameOverScreen, gameState and currentScene is checked.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "input/input.h"
#include "records/game_state.h"
#include "records/scene_request.h"
#include "story/game_over.h"
#include "support/tick_driver.h"

// A game whose game-over screen shows its two entries, entry 1 lit.
static void showChoices()
{
    startNewGame();
    // A tick with nothing held, so that a key or button held at the end of one case is a new press
    // in the next.
    holdTicks(1);
    gameState.room = 2;
    gameState.catchCount = CatchLimit;
    gameState.popupId = 1;
    // The reset has to come before the fields below: it puts stage, selection and cgPicture back
    // to 0 and screenAlpha to 255.
    resetGameOver(gameOverScreen);
    gameOverScreen.cgPicture = 2;
    gameOverScreen.stage = 2;
    gameOverScreen.screenAlpha = 0;
    gameOverScreen.caption.mode = 135;
    gameOverScreen.caption.timer = 1;
    gameOverScreen.selection = 1;
}

// One tick of input on top of showChoices and the values expected after it; popupId 0 means the
// screen has closed for a retry, stage 3 that the fade to the title has begun.
struct ChoiceCase {
    const char* what;
    // The list does not own its codes, so a case is used in place and not copied to outlive the
    // table.
    std::initializer_list<int> keys;
    Cursor cursor;
    int selection;
    int stage;
    int popupId;
};

TEST(GameOver, ChoicesByKeyAndMouse)
{
    const Cursor away = {300, 300, false};
    const ChoiceCase cases[] = {
        {"down lights the title entry", {DIK_DOWN}, away, 2, 2, 1},
        {"hover on entry 2", {}, {60, 150, false}, 2, 2, 1},
        {"hover on entry 1", {}, {60, 60, false}, 1, 2, 1},
        {"the edge of entry 1 is outside", {}, {50, 60, true}, 1, 2, 1},
        {"a click outside both", {}, {300, 300, true}, 1, 2, 1},
        {"cancel chooses nothing", {DIK_X}, away, 1, 2, 1},
        {"confirm on entry 1 retries", {DIK_Z}, away, 1, 2, 0},
        {"a click on entry 1 retries", {}, {60, 60, true}, 1, 2, 0},
        {"a click on entry 2 fades to the title", {}, {60, 150, true}, 2, 3, 1},
        {"down and confirm fade to the title", {DIK_DOWN, DIK_Z}, away, 2, 3, 1},
    };
    for (const ChoiceCase& c : cases) {
        showChoices();
        holdTicks(1, c.keys, c.cursor);
        EXPECT_EQ(gameOverScreen.selection, c.selection) << c.what;
        EXPECT_EQ(gameOverScreen.stage, c.stage) << c.what;
        EXPECT_EQ(gameState.popupId, c.popupId) << c.what;
    }
}

TEST(GameOver, TitleEntryFadesOutToTheTitleScene)
{
    showChoices();
    holdTicks(1, {DIK_DOWN});
    holdTicks(1, {DIK_RETURN});
    EXPECT_EQ(soundRequestLog, std::vector<std::string>{"effect 1"});
    // The confirming tick adds no alpha; 16 more at 15 each make 240, and the 17th reaches 255 and
    // changes the scene.
    holdTicks(16);
    EXPECT_EQ(gameOverScreen.screenAlpha, 240);
    EXPECT_EQ(currentScene, SceneGame);
    holdTicks(1);
    EXPECT_EQ(gameOverScreen.screenAlpha, 255);
    EXPECT_EQ(currentScene, SceneTitle);
    EXPECT_EQ(sceneInitialised, 0);
    EXPECT_EQ(gameState.popupId, 1);  // the records stay until the next new game
}

TEST(GameOver, ResetStartsBehindABlackCover)
{
    // Values other than the expected ones, so that the checks fail if the reset leaves a field
    // alone.
    gameOverScreen.caption.alpha = 9;
    gameOverScreen.selection = 2;
    gameOverScreen.cgPicture = 2;
    gameOverScreen.stage = 3;
    resetGameOver(gameOverScreen);
    EXPECT_EQ(gameOverScreen.screenAlpha, 255);
    EXPECT_EQ(gameOverScreen.stage, 0);
    EXPECT_EQ(gameOverScreen.caption.alpha, 0);
    EXPECT_EQ(gameOverScreen.selection, 0);
    EXPECT_EQ(gameOverScreen.cgPicture, 0);
}
