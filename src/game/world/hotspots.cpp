#include "world/hotspots.h"

#include "records/game_state.h"

const Hotspot hotspotSource[HotspotSourceRows] = {
    {0, 0, 1, 0, 2, 1110.0f, 1230.0f},   // room 0: the close-up
    {0, 0, 2, 0, 2, 80.0f, 90.0f},       // room 0: the locked door
    {0, 0, 3, 1, 14, 80.0f, 390.0f},     // room 1: left, middle, right door
    {0, 0, 4, 1, 14, 670.0f, 1010.0f},
    {0, 0, 5, 1, 14, 1190.0f, 1520.0f},
    {0, 0, 6, 2, 14, 80.0f, 390.0f},     // room 2: left, middle, right door
    {0, 0, 7, 2, 14, 670.0f, 1010.0f},
    {0, 0, 8, 2, 14, 1190.0f, 1520.0f},
    {0, 0, 9, 3, 14, 80.0f, 390.0f},     // room 3: left, middle, right door
    {0, 0, 10, 3, 14, 670.0f, 1010.0f},
    {0, 0, 11, 3, 14, 1190.0f, 1520.0f},
    {0, 0, 12, 3, 15, 1750.0f, 1880.0f}, // room 3: the hint
};
Hotspot hotspots[HotspotCapacity];
int32_t hotspotCount = 0;

void resetHotspots()
{
    hotspotCount = HotspotSourceRows;
    for (int row = 0; row < HotspotSourceRows; ++row)
        hotspots[row] = hotspotSource[row];
}

// Rows of other rooms keep their last value; a reaction that leaves the room
// clears the row it used.
void updateHotspots(Hotspot* table)
{
    const float x = playerState.body.x;
    for (int row = 0; row < hotspotCount && row < HotspotCapacity; ++row) {
        Hotspot& spot = table[row];
        if (spot.room != gameState.room)
            continue;
        spot.active = (spot.xMin <= x && x <= spot.xMax) ? 1 : 0;
    }
}
