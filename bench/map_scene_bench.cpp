// Whole map frames through drawMapScene, with pictures of the game's sizes:
// free play in room 3, the opening dialogue in room 0, a seizure in room 2.
#include <benchmark/benchmark.h>

#include <vector>

#include "draw/map_scene.h"
#include "gfx/device.h"
#include "gfx/sprite.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "story/script.h"
#include "world/hotspots.h"

namespace {

// Times drawMapScene on three fixed scenes. BM_MapFrame first calls loadPictures, which resets the
// records and fills the sprite banks with single-colour textures, and then the scene's set-up
// function, which writes the shared gameState, playerState and hotspots. Only beginFrame and
// drawMapScene are timed.
void fill(SpriteBank& bank, int32_t slot, int width, int height, uint32_t argb)
{
    bank.textures[slot] = storeTexture(Texture{width, height, std::vector<uint32_t>(size_t(width) * height, argb)});
}

// Every picture a map frame can show, half-translucent where the game's are.
void loadPictures()
{
    resetAllRecords();
    createTextFont();
    for (int room = 0; room < 4; ++room)
        fill(gamemapBank, room, room == 0 ? 1440 : 1960, 540, 0xFF302820);
    // The top byte of the colour is the alpha: 0x80 is about half, 0xFF opaque.
    for (int picture = 0; picture < 13; ++picture)
        fill(girlwalkBank, picture, 225, 375, 0x80C0A080);
    fill(mapobjBank, 0, 50, 61, 0xFFA08060);
    fill(mapobjBank, 1, 120, 120, 0x80FFE0A0);
    for (int picture : {2, 14, 15})
        fill(mapobjBank, picture, 60, 60, 0xC0E0E0E0);
    fill(mapobjBank, 3, 850, 190, 0xE0D0B080);
    fill(mapobjBank, 10, 203, 269, 0xFF806040);
    fill(mapobjBank, 11, 203, 269, 0xC0E0E0F0);
    fill(mapobjBank, 12, 200, 100, 0x80FF4040);
    fill(mapobjBank, 13, 200, 100, 0x80FF4040);
    fill(mapobjBank, 16, 100, 100, 0xC0F0F0F0);
    for (int picture = 0; picture < 6; ++picture)
        fill(standBank, picture, 320, 540, 0x80C0B0A0);
    // Picture 0 is the wide one at 960 by 100; the other five are 70 by 45.
    for (int picture = 0; picture < 6; ++picture)
        fill(dialogBank, picture, picture == 0 ? 960 : 70, picture == 0 ? 100 : 45, 0xC0202028);
    fill(optionBank, 0, 45, 48, 0xC0E0E0E0);
    fill(blackBank, 0, 8, 8, 0xFF000000);
    resetHotspots();
}

void room3FreePlay()
{
    gameState.room = 3;
    gameState.scrollX = 1000.0f;
    gameState.apparitionA.alpha = 255;
    gameState.apparitionB.alpha = 150;
    gameState.catchCount = 2;
    gameState.catchIcons[0].alpha = gameState.catchIcons[1].alpha = 255;
    gameState.fadeAlpha = 40;
    playerState.body.x = 1810.0f;
    playerState.facingLeft = 1;
    hotspots[11].active = 1;
}

void openingDialogue()
{
    gameState.dialogueActive = 1;
    // Script text 0 counts as typed to its full length, the end of the typing and not its start.
    gameState.typedChars = scriptTextLength(0);
    gameState.glow.alpha = 255;
}

void seizureWithArrows()
{
    gameState.room = 2;
    gameState.scrollX = 46.0f;
    gameState.apparitionA.alpha = 255;
    gameState.grabState = 1;
    gameState.catchCount = 1;
    gameState.catchIcons[0].alpha = 255;
    playerState.body.x = 526.0f;
}

void BM_MapFrame(benchmark::State& state, void (*setUpScene)())
{
    loadPictures();
    // Has to follow loadPictures, whose reset comes before anything a scene sets.
    setUpScene();
    for (auto _ : state) {
        // The loop itself changes nothing in the scene between frames.
        beginFrame();
        drawMapScene();
        benchmark::ClobberMemory();
    }
}
// The first name labels the case in the results; the second is the function passed as setUpScene.
BENCHMARK_CAPTURE(BM_MapFrame, room3FreePlay, room3FreePlay);
BENCHMARK_CAPTURE(BM_MapFrame, openingDialogue, openingDialogue);
BENCHMARK_CAPTURE(BM_MapFrame, seizureWithArrows, seizureWithArrows);

}  // namespace
