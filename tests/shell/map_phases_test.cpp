/*
 * Drives the map scene tick by tick with scripted keys and cursor positions and compares the
 * global game state after chosen ticks. A test starts a new game, usually plays through the
 * opening so that the map is in free play, and then holds input for an exact number of ticks. The
 * counts matter: adding or removing one tick shifts the later expectations. A key has to be
 * released for a tick before it counts as pressed again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/channels.h"
#include "frontend/menu.h"
#include "input/input.h"
#include "records/game_state.h"
#include "support/tick_driver.h"
#include "world/hotspots.h"

using Sounds = std::vector<std::string>;

TEST(Map, NewGameFadesInUnderTheFirstLine)
{
    startNewGame();
    holdTicks(1);
    EXPECT_EQ(gameState.fadeAlpha, 245);
    EXPECT_EQ(gameState.scriptLine, 0);
    EXPECT_EQ(gameState.typedChars, 0);  // nothing is typed during the fade
    EXPECT_EQ(playerState.body.x, 80.0f);
    // With the tick above this makes 26, by which the fade is over and play has begun. The first
    // character is typed one tick later.
    holdTicks(25);
    EXPECT_EQ(gameState.fadeAlpha, 0);
    EXPECT_EQ(gameState.mapPhase, MapPhasePlay);
    holdTicks(1);
    EXPECT_EQ(gameState.typedChars, 1);
}

TEST(Map, CancelOpensTheMenuOnItsMainPage)
{
    startNewGame();
    pressKey(DIK_X);  // during the opening the menu does not open
    EXPECT_EQ(gameState.menuOpen, 0);
    playOpening();
    // A leftover stage is planted here so that the 0 expected below proves that opening the menu
    // resets it.
    menuScreen.stage = 2;
    holdTicks(1, {DIK_ESCAPE});
    EXPECT_EQ(gameState.menuOpen, 1);
    EXPECT_EQ(gameState.menuPage, MenuPageMain);
    EXPECT_EQ(menuScreen.stage, 0);
    EXPECT_EQ(soundRequestLog, Sounds{"effect 1"});
}

struct IconCase {
    int x;
    int y;
    bool over;
};

TEST(Map, MenuIconHoverAndClickUseStrictBounds)
{
    // The icon reacts for x from 898 to 941 and y from 14 to 60. The cases sit in pairs on either
    // side of each edge, with the other coordinate well inside.
    const IconCase cases[] = {
        {897, 30, false}, {898, 30, true}, {941, 30, true}, {942, 30, false},
        {920, 13, false}, {920, 14, true}, {920, 60, true}, {920, 61, false},
    };
    for (const IconCase& c : cases) {
        // Each case needs a new game, because a click that hits leaves the menu open for the next
        // one.
        startNewGame();
        playOpening();
        holdTicks(1, {}, {c.x, c.y, false});
        EXPECT_EQ(gameState.menuIconHover, c.over ? 1 : 0) << c.x << "," << c.y;
        holdTicks(1, {}, {c.x, c.y, true});
        EXPECT_EQ(gameState.menuOpen, c.over ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(gameState.menuPage, c.over ? MenuPageOptions : 0);
    }
}

TEST(Map, CancelAndIconOnOneTickOpenTheOptionsPage)
{
    startNewGame();
    playOpening();
    holdTicks(1, {}, {920, 30, false});
    // Cancel alone would open the main page, so this shows that the icon's choice wins when both
    // come on one tick.
    holdTicks(1, {DIK_X}, {920, 30, true});
    EXPECT_EQ(gameState.menuOpen, 1);
    EXPECT_EQ(gameState.menuPage, MenuPageOptions);
}

TEST(Map, MenuHoldsTheMapStill)
{
    startNewGame();
    playOpening();
    holdTicks(1, {DIK_X});
    const GameState before = gameState;
    const float x = playerState.body.x;
    // With the menu closed, thirty ticks of RIGHT would walk the player and move the glow on.
    holdTicks(30, {DIK_RIGHT});
    EXPECT_EQ(playerState.body.x, x);
    EXPECT_EQ(gameState.glow.alpha, before.glow.alpha);
    EXPECT_EQ(gameState.mapPhase, before.mapPhase);
}

// The close-up in room 0: 20 ticks in, confirm only after it is fully in,
// 20 ticks out and back to play on the 21st.
TEST(Map, BannerComesInWaitsAndGoesOut)
{
    startNewGame();
    playOpening();
    walkTo(1110.0f);
    EXPECT_EQ(hotspots[0].active, 1);
    holdTicks(1, {DIK_Z});
    EXPECT_EQ(gameState.mapPhase, MapPhaseBannerIn);
    EXPECT_EQ(gameState.banner.timer, 3);
    holdTicks(19, {});
    // The alpha grows by 10 a tick: 19 ticks give 190, and the next one reaches 200.
    EXPECT_EQ(gameState.banner.alpha, 190);
    holdTicks(1, {DIK_Z});  // alpha reaches 200 on this tick: the press is ignored
    EXPECT_EQ(gameState.banner.alpha, 200);
    EXPECT_EQ(gameState.banner.x, 50.0f);
    EXPECT_EQ(gameState.mapPhase, MapPhaseBannerIn);
    // This tick releases Z, which was down on the tick before, so that the next one is a new
    // press.
    holdTicks(1);
    holdTicks(1, {DIK_Z});
    EXPECT_EQ(gameState.mapPhase, MapPhaseBannerOut);
    holdTicks(20);
    EXPECT_EQ(gameState.banner.alpha, 0);
    EXPECT_EQ(gameState.mapPhase, MapPhaseBannerOut);
    holdTicks(1);
    EXPECT_EQ(gameState.mapPhase, MapPhasePlay);
    EXPECT_EQ(gameState.banner.x, 10.0f);
}

struct HotspotCase {
    float x;
    bool closeUp;
};

TEST(Map, HotspotRangesIncludeBothEnds)
{
    const HotspotCase cases[] = {{1108.0f, false}, {1110.0f, true}, {1230.0f, true}, {1232.0f, false}};
    for (const HotspotCase& c : cases) {
        startNewGame();
        playOpening();
        walkTo(c.x);
        EXPECT_EQ(hotspots[0].active, c.closeUp ? 1 : 0) << c.x;
    }
}

TEST(Map, GlowPulsesOverEightyTwoTicks)
{
    startNewGame();
    playOpening();  // its last tick is the first of free play
    EXPECT_EQ(gameState.glow.alpha, 250);
    // The glow falls by 5 a tick: 250 - 39 * 5 = 55. One tick turns it around, 40 ticks raise it
    // to 55 + 40 * 5 = 255, one more turns it back and the next gives 250 again. That is 39 + 1 +
    // 40 + 1 + 1 = 82.
    holdTicks(39);
    EXPECT_EQ(gameState.glow.alpha, 55);
    EXPECT_EQ(gameState.glow.timer, -40);
    holdTicks(1);
    EXPECT_EQ(gameState.glow.mode, 1);
    holdTicks(40);
    EXPECT_EQ(gameState.glow.alpha, 255);
    holdTicks(1);
    EXPECT_EQ(gameState.glow.mode, 0);
    holdTicks(1);
    EXPECT_EQ(gameState.glow.alpha, 250);
}
