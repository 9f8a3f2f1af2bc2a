/*
 * Runs one tick of the map, the in-game menu or the game-over screen and draws it between
 * beginFrame and endFrame. While the map is up, updateMap runs the step that belongs to
 * gameState.mapPhase, and steps move on by writing that field. The fades share
 * gameState.fadeAlpha, where 0 shows the map and 255 is black.
 */
#include "shell/game_scene.h"

#include "audio/channels.h"
#include "draw/map_scene.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "gfx/device.h"
#include "input/input.h"
#include "records/game_state.h"
#include "records/scene_request.h"
#include "settings/settings.h"
#include "story/game_over.h"
#include "story/progression.h"
#include "story/script.h"
#include "world/hotspots.h"
#include "world/room_logic.h"
#include "world/rooms.h"

static void openMenuOn(int32_t page)
{
    playEffect(1);
    gameState.menuOpen = 1;
    gameState.menuPage = page;
    // Each opening starts from default values. The menu first updates on the next tick, because
    // runGameScene read menuOpen before this ran.
    menuScreen = MenuScreen{};
}

static void openGameMenu() { openMenuOn(MenuPageMain); }

static void openGameMenuOnOptions()
{
    openMenuOn(MenuPageOptions);
    openOptions();
}

static void fadeIn()
{
    gameState.fadeAlpha -= 10;
    if (gameState.fadeAlpha <= 0) {
        gameState.fadeAlpha = 0;
        gameState.mapPhase = MapPhasePlay;
    }
}

// Raises the black overlay by `step`; true on the tick it reaches full black.
static bool fadeOutReachesBlack(int32_t step)
{
    // At 255 this keeps returning true on each call, so the caller has to leave the phase or its
    // action repeats. From 0 with a step of 18, the 15th call reaches 270, which is cut to 255.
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
    // From alpha 0 and x 10, twenty ticks end at 200 and 50. Confirm is read only after that, so a
    // press during the slide is ignored.
    if (banner.alpha < 200) {
        banner.alpha += 10;
        banner.x += 2.0f;
        return;
    }
    banner.alpha = 200;
    banner.x = 50.0f;
    if (actionFlags.confirmPressed)
        gameState.mapPhase = MapPhaseBannerOut;
}

static void bannerOut()
{
    Actor& banner = gameState.banner;
    if (banner.alpha > 0) {
        banner.alpha -= 10;
        return;
    }
    // Reached one tick after alpha hits 0; x goes back to the start that bannerIn slides from.
    banner.alpha = 0;
    banner.x = 10.0f;
    gameState.mapPhase = MapPhasePlay;
}

static void openGameOver()
{
    // A popupId above 0 makes runGameScene take the game-over branch from the next tick, so
    // updateMap stops and this is not repeated.
    gameState.popupId = 1;
    resetGameOver(gameOverScreen);
    gameOverScreen.cgPicture = 2;
    progressMarks.gameOverMarks[1] = 1;
    playMusic(3);
}

static bool cursorOnMenuIcon()
{
    return inputState.cursorX > 897 && hitRect(897.0f, 13.0f, 45.0f, 48.0f);
}

static void fadeInCatchIcons()
{
    // Only the icons of counted catches brighten, each taking 17 ticks from 0 to 255.
    for (int i = 0; i < gameState.catchCount && i < CatchLimit; ++i) {
        int32_t& alpha = gameState.catchIcons[i].alpha;
        alpha = alpha >= 255 ? 255 : alpha + 15;
    }
}

// Walking, hotspots and room logic, then the menu entries and the catch
// icons, which run even when the room logic has just started something.
static void freePlay()
{
    updateWalking();
    updateHotspots(hotspots);
    if (gameState.chapter == 1)
        updateChapterOneRoom();
    // If cancel and a click on the icon fall in the same tick, the later call wins and the options
    // page shows.
    if (actionFlags.cancelPressed)
        openGameMenu();
    gameState.menuIconHover = 0;
    if (cursorOnMenuIcon() && inputState.leftClick == 1)
        openGameMenuOnOptions();
    if (cursorOnMenuIcon())
        gameState.menuIconHover = 1;
    fadeInCatchIcons();
}

static bool leadsToAnotherRoom(int32_t phase)
{
    // Accepts 2 and 5 to 13; the + 3 covers the three doors of room 3 and stops short of the
    // game-over fade at 15.
    return phase == MapPhaseLeaveRoomZero || (phase >= MapPhaseRoomOneDoors && phase < MapPhaseRoomThreeDoors + 3);
}

// The map phase machine: fades, play, the banner, the game-over fade.
static void updateMap()
{
    const int32_t phase = gameState.mapPhase;
    if (phase == MapPhaseFadeIn) {
        fadeIn();
    } else if (phase == MapPhasePlay) {
        if (gameState.dialogueActive == 1)
            updateTypewriter();
        else
            freePlay();
    } else if (leadsToAnotherRoom(phase)) {
        if (fadeOutReachesBlack(18))
            advanceStory();
    } else if (phase == MapPhaseBannerIn) {
        bannerIn();
    } else if (phase == MapPhaseBannerOut) {
        bannerOut();
    } else if (phase == MapPhaseGameOverFade) {
        if (fadeOutReachesBlack(10) && (gameState.room == 2 || gameState.room == 3))
            openGameOver();
    }
}

void runGameScene()
{
    // takeSceneRequest clears this flag, so the step runs once per entry. It leaves gameState as
    // it stands.
    if (sceneInitialised == 0) {
        resetPlayer();
        resetHotspots();
        sceneInitialised = 1;
    }
    beginFrame();
    // The choice is made once, from the values before any update runs.
    const bool menuOpen = gameState.menuOpen == 1;
    const bool mapShown = gameState.popupId == 0;
    const bool gameOverShown = gameState.popupId > 0;
    // The map is still drawn under the menu, but updateMap does not run, so its fades and phases
    // stand still.
    if (menuOpen) {
        updateGameMenu();
        drawMapScene();
    } else if (mapShown) {
        updateMap();
        drawMapScene();
    } else if (gameOverShown) {
        updateGameOver();
        drawGameOver();
    }
    endFrame();
}
