#include "world/reactions.h"

#include "audio/channels.h"
#include "input/input.h"
#include "records/game_state.h"
#include "world/haunts.h"
#include "world/hotspots.h"

// A row is confirmed when confirm goes down while the heroine stands in it;
// every reaction opens with effect 1.
static bool confirmed(int row)
{
    if (actionFlags.confirmPressed == 0 || hotspots[row].active != 1)
        return false;
    playEffect(1);
    return true;
}

static void standStill()
{
    playerState.body.frame = 0;
    playerState.picture = 0;
}

// A door that fades out to another room with its own phase.
static bool reactDoor(int row, int phase)
{
    if (!confirmed(row))
        return false;
    hotspots[row].active = 0;
    gameState.mapPhase = phase;
    return true;
}

void reactRoomZero()
{
    if (confirmed(0)) {
        gameState.mapPhase = MapPhaseBannerIn;
        gameState.banner.timer = 3;
        standStill();
    }
    if (confirmed(1)) {
        startScriptLine(ScriptRowLockedDoor);
        hotspots[1].active = 0;
        standStill();
    }
    if (playerState.body.x >= 1360.0f && actionFlags.rightHeld && playerState.facingLeft == 0) {
        standStill();
        gameState.mapPhase = MapPhaseLeaveRoomZero;
    }
}

void reactRoomOneDoors()
{
    for (int door = 0; door < 3; ++door)
        reactDoor(2 + door, MapPhaseRoomOneDoors + door);
}

void reactRoomTwoDoors()
{
    for (int door = 0; door < 3; ++door)
        if (reactDoor(5 + door, MapPhaseRoomTwoDoors + door))
            resetApparitionA();
}

// The left door leads back to room 0 until the hint has been read; after
// that it shows the closing line.
void reactRoomThreeDoors()
{
    if (confirmed(8)) {
        if (hotspots[11].state == 1) {
            startScriptLine(ScriptRowClosing);
            standStill();
        } else if (hotspots[11].state == 0) {
            gameState.mapPhase = MapPhaseRoomThreeDoors;
        }
        hotspots[8].active = 0;
        resetApparitionA();
    }
    for (int door = 1; door < 3; ++door)
        if (reactDoor(8 + door, MapPhaseRoomThreeDoors + door))
            resetApparitionA();
}

void reactRoomThreeHint()
{
    if (!confirmed(11))
        return;
    startScriptLine(ScriptRowHint);
    hotspots[11].state = 1;
}
