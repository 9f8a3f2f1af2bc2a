/*
 * Feeds the in-game menu held keys and cursor positions tick by tick and compares the sounds, the
 * menu records and the draws that result. Tests that need a live menu start from openActiveMenu,
 * because input is ignored until the fade-in ends, and the loops over cases reopen the menu each
 * time so that no selection or held key carries over. The last test follows the way out of the
 * menu to the title and on into a new game.
 */
#include <vector>

#include "audio/channels.h"
#include "frontend/frontend_fixture.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "frontend/title.h"
#include "input/input.h"
#include "records/game_state.h"
#include "records/scene_request.h"

using MenuTest = FrontendTest;
using Sounds = std::vector<std::string>;

TEST_F(MenuTest, FadeInIgnoresInputThenEscapeCloses)
{
    openMenu(MenuPageMain);
    std::vector<int32_t> overlay;
    for (int t = 1; t <= 14; ++t) {
        // Escape goes down on every odd tick, the cursor clicks on entry 2 on every even one.
        const Held held = t % 2 == 1 ? Held{{DIK_ESCAPE}} : Held{{}, 100, 150, true};
        EXPECT_EQ(tick(held), Sounds{}) << "tick " << t;
        overlay.push_back(menuScreen.screenAlpha);
    }
    EXPECT_EQ(overlay, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 135}));
    EXPECT_EQ(gameState.menuOpen, 1);
    EXPECT_EQ(menuScreen.stage, 1);
    EXPECT_EQ(menuScreen.selection, 0);
    // Tick 14 held no key, so this Escape is a fresh press, the first one to come after the
    // fade-in.
    EXPECT_EQ(tick({{DIK_ESCAPE}}), Sounds{"effect 2"});
    EXPECT_EQ(gameState.menuOpen, 0);
    EXPECT_EQ(gameState.menuPage, 0);
}

TEST_F(MenuTest, KeyboardSelectsAndConfirms)
{
    struct Case {
        int32_t chapter;
        int key;  // pressed before Enter, 0 for none
        Sounds onEnter;
        uint8_t menuOpen;
        int32_t stage;
    };
    // Down highlights entry 2, whose Enter keeps the menu open in stage 2, the fade to the title.
    // Up highlights entry 1, whose Enter closes the menu and restarts the chapter with that
    // chapter's music. S and W act as Down and Up.
    const Case cases[] = {
        {1, DIK_DOWN, {"effect 1"}, 1, 2},
        {1, DIK_S, {"effect 1"}, 1, 2},
        {1, DIK_UP, {"effect 1", "music 1"}, 0, 1},
        {2, DIK_W, {"effect 1", "music 2"}, 0, 1},
        {1, 0, {}, 1, 1},  // nothing highlighted
    };
    for (const Case& c : cases) {
        openActiveMenu(MenuPageMain);
        gameState.chapter = c.chapter;
        gameState.room = 2;
        if (c.key != 0)
            press(c.key);
        EXPECT_EQ(tick({{DIK_RETURN}}), c.onEnter) << "key " << c.key;
        EXPECT_EQ(gameState.menuOpen, c.menuOpen) << "key " << c.key;
        EXPECT_EQ(menuScreen.stage, c.stage) << "key " << c.key;
        // Room 2 was set above, so a restart shows as room 0 and the other outcomes leave it
        // alone.
        EXPECT_EQ(gameState.room, c.menuOpen == 0 ? 0 : 2);
    }
}

TEST_F(MenuTest, MouseHitsEntriesAndTheCloseIconStrictly)
{
    struct Case {
        Held held;
        Sounds sounds;
        int32_t selection;
        int32_t closeHover;
        uint8_t menuOpen;
    };
    // Entry 1 is drawn from x 50, yet x 50 misses and 51 hits. At the far corner of entry 2,
    // 179,184 is the last drawn pixel and still hits. The close icon's left edge at 860 misses in
    // the same way.
    const Case cases[] = {
        {{{}, 50, 70, true}, {}, 0, 0, 1},  // the left edge is outside
        {{{}, 51, 70, true}, {"effect 1", "music 1"}, 1, 0, 0},
        {{{DIK_RETURN}, 51, 70, true}, {"effect 1", "music 1"}, 1, 0, 0},  // restarts once
        {{{}, 100, 150, false}, {}, 2, 0, 1},
        {{{}, 179, 184, true}, {"effect 1"}, 2, 0, 1},
        {{{}, 900, 475, false}, {}, 0, 1, 1},
        {{{}, 900, 475, true}, {"effect 2"}, 0, 1, 0},
        {{{}, 860, 475, true}, {}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        openActiveMenu(MenuPageMain);
        const std::string at = std::to_string(c.held.x) + "," + std::to_string(c.held.y);
        EXPECT_EQ(tick(c.held), c.sounds) << at;
        EXPECT_EQ(menuScreen.selection, c.selection) << at;
        EXPECT_EQ(menuScreen.closeHover, c.closeHover) << at;
        EXPECT_EQ(gameState.menuOpen, c.menuOpen) << at;
    }
}

TEST_F(MenuTest, MenuIconOpensAFreshOptionsPage)
{
    openMenu(MenuPageMain);
    tick();
    gameState.menuOpen = 0;  // back in free play, a drag left over from an earlier visit
    gameState.menuPage = 0;
    gameState.mapPhase = MapPhasePlay;
    gameState.dialogueActive = 0;
    optionsScreen.dragState[1] = 1;
    optionsScreen.hoveredSlider = 2;
    menuScreen.stage = 1;
    EXPECT_EQ(tick({{}, 920, 37, true}), Sounds{"effect 1"});
    EXPECT_EQ(gameState.menuOpen, 1);
    EXPECT_EQ(gameState.menuPage, MenuPageOptions);
    // Stage 1 was set by hand above, so 0 shows that the click began the menu's fade-in anew.
    EXPECT_EQ(menuScreen.stage, 0);
    EXPECT_EQ(optionsScreen.dragState[1], 0);
    EXPECT_EQ(optionsScreen.hoveredSlider, 0);
}

TEST_F(MenuTest, OptionsPageClosesByIconOrCancelWithEffectOne)
{
    const Held closes[] = {{{}, 900, 475, true}, {{DIK_ESCAPE}}, {{DIK_X}}};
    for (const Held& close : closes) {
        openActiveMenu(MenuPageOptions);
        EXPECT_EQ(tick(close), Sounds{"effect 1"});
        EXPECT_EQ(gameState.menuOpen, 0);
        EXPECT_EQ(gameState.menuPage, 0);
    }
}

TEST_F(MenuTest, MainPageDrawsEntriesOverTheOverlay)
{
    openActiveMenu(MenuPageMain);
    tick({{}, 100, 150, false});
    // Back to front: the overlay, both entries at alpha 75, the highlighted entry once more at
    // full alpha, then the close icon.
    std::vector<Drawn> expected = {
        quad("blackBank", 0, 0, 0, 959, 539, 135),
        quad("mapobjBank", 17, 50, 40, 179, 99, 75),
        quad("mapobjBank", 18, 50, 125, 179, 184, 75),
        quad("mapobjBank", 18, 50, 125, 179, 184),
        quad("mapobjBank", 22, 860, 435, 939, 514, 75),
    };
    EXPECT_EQ(recordDraws(&drawGameMenu), expected);
    tick({{}, 900, 475, false});
    // Only the icon's row changes: entry 2 stays highlighted after the cursor has left it.
    expected[4] = quad("mapobjBank", 22, 860, 435, 939, 514);
    EXPECT_EQ(recordDraws(&drawGameMenu), expected);
    EXPECT_TRUE(banksAtRest());
}

TEST_F(MenuTest, ReturnToTitleFadesOutAndTheNextStartBeginsAgain)
{
    openActiveMenu(MenuPageMain);
    press(DIK_DOWN);
    tick({{DIK_RETURN}});
    std::vector<int32_t> overlay;
    // The overlay goes on from 135 in steps of 15 and reaches 255 on the eighth tick; the limit of
    // 20 ends the loop if the scene never changes.
    while (currentScene == SceneGame && overlay.size() < 20) {
        tick({{DIK_ESCAPE}});  // ignored during the fade
        overlay.push_back(menuScreen.screenAlpha);
    }
    EXPECT_EQ(overlay, (std::vector<int32_t>{150, 165, 180, 195, 210, 225, 240, 255}));
    EXPECT_EQ(currentScene, SceneTitle);
    EXPECT_EQ(sceneInitialised, 0);
    EXPECT_EQ(titleAlpha, 255);
    EXPECT_EQ(titlePhase, TitleFadeIn);
    EXPECT_EQ(titleStartRequested, 0);

    // The title starts again from its black cover, with its music.
    std::vector<Drawn> rows = tickDrawn();
    EXPECT_EQ(rowsOf(rows, "blackBank"), std::vector<Drawn>{quad("blackBank", 0, 0, 0, 959, 539, 245)});
    EXPECT_EQ(soundRequestLog, Sounds{"music 0"});
    for (int i = 0; i < 25; ++i)
        tick();
    press(DIK_Z);
    // The release tick inside press is already the first of the fade-out's 17 ticks, so 16 remain.
    for (int i = 0; i < 16; ++i)
        tick();
    EXPECT_EQ(currentScene, SceneGame);
    EXPECT_EQ(gameState.menuOpen, 0);
    EXPECT_EQ(gameState.chapter, 1);
    EXPECT_EQ(gameState.fadeAlpha, 255);
}
