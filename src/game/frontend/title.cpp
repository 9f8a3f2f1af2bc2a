/*
 * Runs the title scene as a fade-in, a wait for input and a fade-out, all through the alpha of a
 * black cover. Each tick moves the phase and alpha on before drawing, so the picture shows the new
 * alpha. Without resetTitleFade first, an alpha of 0 ends the fade-in on its first tick.
 */
#include "frontend/title.h"

#include "audio/channels.h"
#include "gfx/device.h"
#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "input/input.h"
#include "records/game_state.h"
#include "records/scene_request.h"
#include "settings/settings.h"

int32_t titleAlpha = 0;
int32_t titlePhase = 0;
int32_t titleStartRequested = 0;

void resetTitleFade()
{
    titleAlpha = 255;
    titlePhase = TitleFadeIn;
    titleStartRequested = 0;
}

void runTitleScene()
{
    if (sceneInitialised == 0) {
        progressMarks.chapterMarks[0] = 1;
        playMusic(0);
        sceneInitialised = 1;
    }
    beginFrame();
    if (sceneInitialised == 1) {
        updateTitle();
        drawTitle();
    }
    endFrame();
}

static void startGame()
{
    requestScene(SceneGame);
    newGame(gameState);
    // Set after newGame, so chapter 1 stands whatever that call writes.
    gameState.chapter = 1;
    stopMusic();
}

void updateTitle()
{
    switch (titlePhase) {
    case TitleFadeIn:
        // From 255 this takes 26 ticks: 25 leave 5, and the next gives -5, clamped to 0.
        titleAlpha -= 10;
        if (titleAlpha <= 0) {
            titleAlpha = 0;
            titlePhase = TitleWaiting;
        }
        break;
    case TitleWaiting:
        if (inputState.leftClick || actionFlags.confirmPressed || actionFlags.cancelPressed) {
            titlePhase = TitleFadeOut;
            titleStartRequested = 1;
        }
        break;
    case TitleFadeOut:
        // 17 ticks from 0 to 255.
        titleAlpha += 15;
        if (titleAlpha >= 255) {
            titleAlpha = 255;
            if (titleStartRequested == 1)
                startGame();
        }
        break;
    default: break;
    }
}

void drawTitle()
{
    setQuadFullScreen(titleBank);
    drawQuad(titleBank, 6);
    drawFullScreenAtAlpha(blackBank, 0, titleAlpha);
}
