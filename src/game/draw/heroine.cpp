// The heroine at her room position, facing the way she last walked, and the
// markers of the hotspots she stands in, over her head.
#include "draw/heroine.h"
#include "gfx/sprite.h"
#include "records/game_state.h"
#include "world/hotspots.h"

void drawHeroine(const PlayerState& player)
{
    // Only 0 and 1 change the texture coordinates; the bank is unmirrored
    // between draws, so any other value shows her unmirrored.
    setQuadMirror(girlwalkBank, player.facingLeft);
    setQuadCentred(girlwalkBank, player.body.x - gameState.scrollX, 375.0f, 225.0f, 375.0f);
    drawQuad(girlwalkBank, player.picture);
    setQuadMirror(girlwalkBank, 0);
}

void drawHotspotMarkers(const Hotspot* table)
{
    const int32_t rows = hotspotCount < HotspotCapacity ? hotspotCount : HotspotCapacity;
    for (int32_t i = 0; i < rows; ++i) {
        if (table[i].active != 1 || table[i].kind <= 0)
            continue;
        setQuadCentred(mapobjBank, playerState.body.x - gameState.scrollX, 190.0f, 60.0f, 60.0f);
        drawQuad(mapobjBank, table[i].kind);
    }
}
