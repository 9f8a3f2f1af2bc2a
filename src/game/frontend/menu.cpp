/*
 * Runs the in-game menu in three stages: a black overlay darkens while input is ignored, the page
 * named by gameState.menuPage then takes input, and choosing the title darkens the screen to full
 * black before the scene is requested. updateGameMenu moves the stage, the alpha and the
 * selection, all kept in menuScreen, and drawGameMenu only reads them. Both pick the page from the
 * same menuPage, so closing the menu clears it together with menuOpen.
 */
#include "frontend/menu.h"

#include "audio/channels.h"
#include "frontend/close_icon.h"
#include "frontend/options.h"
#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "input/input.h"
#include "records/game_state.h"
#include "records/scene_request.h"
#include "world/resets.h"

MenuScreen menuScreen;

constexpr int32_t MenuFadingIn = 0;
constexpr int32_t MenuActive = 1;
constexpr int32_t MenuFadingOut = 2;
constexpr int32_t OverlayAlpha = 135;
constexpr int32_t SelectionRestart = 1;
constexpr int32_t SelectionTitle = 2;

// The two entries of the main page, by selection number.
struct MenuEntry {
    float top;
    int32_t picture;
};
constexpr float EntryLeft = 50;
constexpr float EntryWidth = 130;
constexpr float EntryHeight = 60;
constexpr MenuEntry menuEntries[2] = {{40, 17}, {125, 18}};

// The selection must be 1 or 2. It counts from 1, so restart reads entry 0, while 0 for none would
// index before the table.
static bool cursorOnEntry(int32_t selection)
{
    return hitRect(EntryLeft, menuEntries[selection - 1].top, EntryWidth, EntryHeight);
}

static void closeMenu(int32_t effect)
{
    gameState.menuOpen = 0;
    gameState.menuPage = 0;
    playEffect(effect);
}

static void updateMainPage()
{
    const bool onRestart = cursorOnEntry(SelectionRestart);
    const bool onTitle = cursorOnEntry(SelectionTitle);
    // A resting cursor sets the selection again on each tick, so with the cursor on restart a down
    // press selects the title for that tick only. With neither hover nor key, the last selection
    // stays.
    if (onRestart || actionFlags.upPressed)
        menuScreen.selection = SelectionRestart;
    // A confirmed restart skips the click test, so one tick restarts once.
    bool restarted = false;
    if (onTitle || actionFlags.downPressed) {
        menuScreen.selection = SelectionTitle;
    } else if (menuScreen.selection == SelectionRestart && actionFlags.confirmPressed) {
        retryChapter();
        restarted = true;
    }
    if (!restarted && onRestart && inputState.leftClick)
        retryChapter();
    if ((menuScreen.selection == SelectionTitle && actionFlags.confirmPressed) || (onTitle && inputState.leftClick)) {
        menuScreen.stage = MenuFadingOut;
        playEffect(1);
    }
    if ((cursorOnCloseIcon() && inputState.leftClick) || actionFlags.cancelPressed)
        closeMenu(2);
    menuScreen.closeHover = cursorOnCloseIcon() ? 1 : 0;
}

static void updateOptionsPage()
{
    updateOptions();
    menuScreen.closeHover = cursorOnCloseIcon() ? 1 : 0;
    if ((cursorOnCloseIcon() && inputState.leftClick) || actionFlags.cancelPressed)
        closeMenu(1);
}

static void fadeOutToTitle()
{
    // From the overlay's 135 it takes eight ticks to reach 255. The stage is not left here, so a
    // further tick would request the title again.
    menuScreen.screenAlpha += 15;
    if (menuScreen.screenAlpha < 255)
        return;
    menuScreen.screenAlpha = 255;
    requestScene(SceneTitle);
}

void updateGameMenu()
{
    switch (menuScreen.stage) {
    case MenuFadingIn:
        // From 0 the alpha climbs to 130 in 13 ticks, and the 14th tick's 140 is cut to 135.
        menuScreen.screenAlpha += 10;
        if (menuScreen.screenAlpha >= OverlayAlpha) {
            menuScreen.screenAlpha = OverlayAlpha;
            menuScreen.stage = MenuActive;
        }
        break;
    case MenuActive:
        if (gameState.menuPage == MenuPageMain)
            updateMainPage();
        else if (gameState.menuPage == MenuPageOptions)
            updateOptionsPage();
        break;
    case MenuFadingOut: fadeOutToTitle(); break;
    default: break;
    }
}

static void drawMainPage()
{
    for (int32_t selection = SelectionRestart; selection <= SelectionTitle; ++selection) {
        const MenuEntry& entry = menuEntries[selection - 1];
        setQuadRect(mapobjBank, EntryLeft, entry.top, EntryWidth, EntryHeight);
        drawAtAlpha(mapobjBank, entry.picture, DimmedAlpha);
        if (menuScreen.selection == selection)
            drawQuad(mapobjBank, entry.picture);
    }
}

void drawGameMenu()
{
    drawFullScreenAtAlpha(blackBank, 0, menuScreen.screenAlpha);
    if (gameState.menuPage == MenuPageMain)
        drawMainPage();
    else if (gameState.menuPage == MenuPageOptions)
        drawOptions();
    else
        return;
    drawCloseIcon(menuScreen.closeHover == 1 ? 255 : DimmedAlpha);
}
