#include "shell/game_scene.h"

#include "audio/channels.h"
#include "draw/map_scene.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "gfx/device.h"
#include "shell/scene.h"
#include "story/game_over.h"
#include "world/hotspots.h"
#include "world/map.h"
#include "world/resets.h"
#include "world/state.h"

static void openMenuOn(int32_t page)
{
    playEffect(1);
    gameState.menuOpen = 1;
    gameState.menuPage = page;
    menuScreen = MenuScreen{};
}

void openGameMenu() { openMenuOn(MenuPageMain); }

void openGameMenuOnOptions()
{
    openMenuOn(MenuPageOptions);
    openOptions();
}

void runGameScene()
{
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
