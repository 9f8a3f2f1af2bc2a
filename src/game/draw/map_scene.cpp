// One frame of the map view, in painter's order: room, figures, markers,
// struggle arrows, heroine, dialogue layer, banner, catch icons, menu, menu
// icon and the screen fade.
#include "draw/map_scene.h"

#include "draw/heroine.h"
#include "draw/room_figures.h"
#include "frontend/menu.h"
#include "gfx/device.h"
#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "records/game_state.h"
#include "story/script.h"
#include "world/hotspots.h"
#include "world/rooms.h"

constexpr int32_t ArrowLeftPicture = 12;
constexpr int32_t ArrowRightPicture = 13;
constexpr int32_t CatchIconPicture = 16;
constexpr int32_t DimArrowAlpha = 125;
constexpr int32_t DialogueBoxAlpha = 220;
constexpr int32_t MenuIconDimAlpha = 75;
constexpr int32_t HeroinePortrait = 2;
constexpr int32_t SpeakerHeroine = 3;

static void drawBackground()
{
    if (gameState.room < 0 || gameState.room >= RoomCount)
        return;
    const RoomInfo& info = rooms[gameState.room];
    setQuadRect(gamemapBank, -gameState.scrollX, 0.0f, info.width, info.height);
    drawQuad(gamemapBank, gameState.room);
}

// The lit arrow is opaque, the other dimmed; the struggle's blink phase says
// which is lit.
static void drawStruggleArrows()
{
    if (gameState.grabState <= GrabFree || gameState.catchCount >= CatchLimit)
        return;
    const int32_t phase = gameState.struggle.flag;
    if (phase != 0 && phase != 1)
        return;
    setQuadCentred(mapobjBank, playerState.body.x - gameState.scrollX, 190.0f, 200.0f, 100.0f);
    drawAtAlpha(mapobjBank, ArrowLeftPicture, phase == 0 ? 255 : DimArrowAlpha);
    drawAtAlpha(mapobjBank, ArrowRightPicture, phase == 1 ? 255 : DimArrowAlpha);
}

// The heroine stays in view while the lines from the locked door on are up.
static bool heroineShown()
{
    return gameState.dialogueActive == 0 || (gameState.scriptLine >= 27 && gameState.scriptLine <= 32);
}

// The script row on show; null for a row number outside the table, which
// then shows the box without portraits, plate or text.
static const ScriptLine* currentScriptRow()
{
    if (gameState.scriptLine < 0 || gameState.scriptLine >= ScriptRows)
        return nullptr;
    return &script[gameState.scriptLine];
}

static void drawDialogueLayer()
{
    const ScriptLine* row = currentScriptRow();
    const int32_t speaker = row != nullptr ? row->speaker : 0;
    if (speaker > 0 && speaker != SpeakerHeroine) {
        setQuadCentred(standBank, 200.0f, 270.0f, 320.0f, 540.0f);
        drawQuad(standBank, speaker - 1);
    }
    if (gameState.scriptLine <= 27) {
        setQuadCentred(standBank, 760.0f, 270.0f, 320.0f, 540.0f);
        drawQuad(standBank, HeroinePortrait);
    }
    setQuadCentred(dialogBank, 480.0f, 490.0f, 960.0f, 100.0f);
    drawAtAlpha(dialogBank, 0, DialogueBoxAlpha);
    if (speaker > 0) {
        setQuadRect(dialogBank, 10.0f, 465.0f, 70.0f, 45.0f);
        drawQuad(dialogBank, speaker);
    }
    gameState.textRect = TextRect{100, 495, 950, 555};
    if (row != nullptr && row->text != nullptr)
        drawText(row->text, gameState.typedChars, gameState.textRect, DT_WORDBREAK, 0xFFFFFFFF);
}

static void drawRoomBanner()
{
    if (gameState.room != 0 || (gameState.mapPhase != MapPhaseBannerIn && gameState.mapPhase != MapPhaseBannerOut))
        return;
    const Actor& banner = gameState.banner;
    drawFullScreenAtAlpha(blackBank, 0, banner.alpha);
    setQuadRect(mapobjBank, banner.x, 60.0f, 850.0f, 190.0f);
    drawAtAlpha(mapobjBank, banner.timer, banner.alpha + 55);
}

static void drawCatchIcons()
{
    for (int32_t i = 0; i < gameState.catchCount && i < CatchLimit; ++i) {
        setQuadRect(mapobjBank, 8.0f + 90.0f * static_cast<float>(i), 7.0f, 100.0f, 100.0f);
        drawAtAlpha(mapobjBank, CatchIconPicture, gameState.catchIcons[i].alpha);
    }
}

static void drawMenuIcon()
{
    if (gameState.dialogueActive != 0)
        return;
    const int32_t hover = gameState.menuIconHover;
    if (hover != 0 && hover != 1)
        return;
    setQuadRect(optionBank, 897.0f, 13.0f, 45.0f, 48.0f);
    drawAtAlpha(optionBank, 0, hover == 1 ? 255 : MenuIconDimAlpha);
}

void drawMapScene()
{
    drawBackground();
    drawRoomFigures(gameState);
    drawHotspotMarkers(hotspots);
    drawStruggleArrows();
    if (heroineShown())
        drawHeroine(playerState);
    if (gameState.dialogueActive != 0)
        drawDialogueLayer();
    drawRoomBanner();
    drawCatchIcons();
    if (gameState.menuOpen != 0)
        drawGameMenu();
    drawMenuIcon();
    drawFullScreenAtAlpha(blackBank, 0, gameState.fadeAlpha);
}
