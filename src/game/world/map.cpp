/*
 * Advances the map by one step per call, chosen by gameState.mapPhase. Phase 0 fades in and leads
 * to 1, where either the dialogue or free play runs. The fade-out phases darken the screen and
 * then let advanceStory pick the next room, which starts again at the fade in. Phases 3 and 4 show
 * and hide the banner, and 15 darkens toward the game-over screen.
 */
#include "world/map.h"

#include "audio/channels.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "input/input.h"
#include "settings/settings.h"
#include "story/game_over.h"
#include "story/progression.h"
#include "story/script.h"
#include "world/hotspots.h"
#include "world/room_logic.h"
#include "world/rooms.h"
#include "world/state.h"

static void fadeIn()
{
    gameState.fadeAlpha -= 10;
    if (gameState.fadeAlpha <= 0) {
        gameState.fadeAlpha = 0;
        gameState.mapPhase = 1;
    }
}

// Raises the black overlay by `step`; true on the tick it reaches full black.
static bool fadeOutReachesBlack(int32_t step)
{
    // From 0, a step of 18 reaches black on the 15th tick and a step of 10 on the 26th. Once black
    // it returns true on every call, so the caller acts again each tick until the phase changes.
    if (gameState.fadeAlpha < 255) {
        gameState.fadeAlpha += step;
        if (gameState.fadeAlpha < 255)
            return false;
    }
    gameState.fadeAlpha = 255;
    return true;
}

static void bannerIn()
{
    Actor& banner = gameState.banner;
    // Twenty steps take alpha from 0 to 200 and x from 10 to 50; confirm is read only after that.
    if (banner.alpha < 200) {
        banner.alpha += 10;
        banner.x += 2.0f;
        return;
    }
    banner.alpha = 200;
    banner.x = 50.0f;
    if (actionFlags.confirmPressed)
        gameState.mapPhase = 4;
}

static void bannerOut()
{
    Actor& banner = gameState.banner;
    if (banner.alpha > 0) {
        banner.alpha -= 10;
        return;
    }
    banner.alpha = 0;
    // Back to where the next bannerIn starts its slide.
    banner.x = 10.0f;
    gameState.mapPhase = 1;
}

static void openGameOver()
{
    gameState.popupId = 1;
    // Must come before the picture is set, as the reset clears cgPicture.
    resetGameOver(gameOverScreen);
    gameOverScreen.cgPicture = 2;
    progressMarks.gameOverMarks[1] = 1;
    playMusic(3);
}

static void openMenu(int32_t page)
{
    playEffect(1);
    gameState.menuOpen = 1;
    gameState.menuPage = page;
    menuScreen = MenuScreen{};
}

static bool cursorOnMenuIcon()
{
    return inputState.cursorX > 897 && hitRect(897.0f, 13.0f, 45.0f, 48.0f);
}

static void fadeInCatchIcons()
{
    for (int i = 0; i < gameState.catchCount && i < 3; ++i) {
        int32_t& alpha = gameState.catchIcons[i].alpha;
        alpha = alpha >= 255 ? 255 : alpha + 15;
    }
}

// Walking, hotspots and room logic, then the menu entries and the catch
// icons, which run even when the room logic has just started something.
static void freePlay()
{
    updateWalking();
    // Tested after the walking step, so the room logic sees hotspots that match this tick's
    // position.
    updateHotspots(hotspots);
    if (gameState.chapter == 1)
        updateChapterOneRoom();
    if (actionFlags.cancelPressed)
        openMenu(MenuPageMain);
    gameState.menuIconHover = 0;
    // Comes after the cancel test, so if both happen on one tick the options page wins.
    if (cursorOnMenuIcon() && inputState.leftClick == 1) {
        openMenu(MenuPageOptions);
        openOptions();
    }
    if (cursorOnMenuIcon())
        gameState.menuIconHover = 1;
    fadeInCatchIcons();
}

void updateMap()
{
    switch (gameState.mapPhase) {
    case 0: fadeIn(); break;
    case 1:
        if (gameState.dialogueActive == 1)
            updateTypewriter();
        else
            freePlay();
        break;
    case 2:
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        // advanceStory changes the phase only if a door matches the room and phase; otherwise the
        // screen stays black and the search repeats next tick.
        if (fadeOutReachesBlack(18))
            advanceStory();
        break;
    case 3: bannerIn(); break;
    case 4: bannerOut(); break;
    case 15:
        if (fadeOutReachesBlack(10) && (gameState.room == 2 || gameState.room == 3))
            openGameOver();
        break;
    default: break;
    }
}
