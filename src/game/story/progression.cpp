#include "story/progression.h"

#include "records/game_state.h"

struct Door {
    int32_t room;
    int32_t phase;  // the fade-out phase the room logic set for this door
    int32_t nextRoom;
};

// Chapter 1: one door per room leads on, the others lead back to room 0.
static const Door chapterOneDoors[] = {
    {0, MapPhaseLeaveRoomZero, 1},
    {1, MapPhaseRoomOneDoors, 0},   {1, MapPhaseRoomOneDoors + 1, 2},   {1, MapPhaseRoomOneDoors + 2, 0},
    {2, MapPhaseRoomTwoDoors, 0},   {2, MapPhaseRoomTwoDoors + 1, 0},   {2, MapPhaseRoomTwoDoors + 2, 3},
    {3, MapPhaseRoomThreeDoors, 0}, {3, MapPhaseRoomThreeDoors + 1, 0}, {3, MapPhaseRoomThreeDoors + 2, 0},
};

void advanceStory()
{
    if (gameState.chapter != 1)
        return;
    for (const Door& door : chapterOneDoors) {
        if (door.room != gameState.room || door.phase != gameState.mapPhase)
            continue;
        gameState.room = door.nextRoom;
        gameState.mapPhase = MapPhaseFadeIn;
        playerState.body.x = 80.0f;
        playerState.picture = 0;
        playerState.body.frame = 0;
        gameState.scrollX = 0.0f;
        return;
    }
}
