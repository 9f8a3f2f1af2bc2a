#include "story/progression.h"

#include "world/state.h"

struct Door {
    int32_t room;
    int32_t phase;  // the fade-out phase the room logic set for this door
    int32_t nextRoom;
};

// Chapter 1: one door per room leads on, the others lead back to room 0.
static const Door chapterOneDoors[] = {
    {0, 2, 1},                          // the right edge of room 0
    {1, 5, 0}, {1, 6, 2}, {1, 7, 0},
    {2, 8, 0}, {2, 9, 0}, {2, 10, 3},
    {3, 11, 0}, {3, 12, 0}, {3, 13, 0},
};

void advanceStory()
{
    if (gameState.chapter != 1)
        return;
    for (const Door& door : chapterOneDoors) {
        if (door.room != gameState.room || door.phase != gameState.mapPhase)
            continue;
        gameState.room = door.nextRoom;
        gameState.mapPhase = 0;
        playerState.body.x = 80.0f;
        playerState.picture = 0;
        playerState.body.frame = 0;
        gameState.scrollX = 0.0f;
        return;
    }
}
