#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/channels.h"
#include "input/input.h"
#include "records/game_state.h"
#include "story/script.h"
#include "support/tick_driver.h"
#include "world/hotspots.h"

struct DoorCase {
    int room;
    float x;        // where she stands to use it
    int phase;      // the fade-out it starts
    int nextRoom;
};

// Confirms the door at c.x in c.room: its marker goes before the fade, the
// fade reaches black on its 15th tick and the next room opens at x 80.
static void useDoor(const DoorCase& c)
{
    ASSERT_EQ(gameState.room, c.room);
    walkSafelyTo(c.x);
    const Actor apparitionB = gameState.apparitionB;
    holdTicks(1, {DIK_Z});
    EXPECT_EQ(gameState.mapPhase, c.phase) << "room " << c.room << " x " << c.x;
    if (c.room >= 2) {
        // apparitionA starts again from nothing (and the pursuit of the same
        // tick makes its first appearing step); B keeps its cycle.
        EXPECT_EQ(gameState.apparitionA.alpha, 15);
        EXPECT_EQ(gameState.apparitionA.timer, 0);
        EXPECT_EQ(gameState.apparitionA.mode, 0);
        EXPECT_EQ(gameState.apparitionA.flag, 0);
        EXPECT_NE(gameState.apparitionB.alpha + gameState.apparitionB.mode, apparitionB.alpha + apparitionB.mode);
    }
    for (int row = 0; row < hotspotCount; ++row)
        EXPECT_EQ(hotspots[row].active, 0) << "row " << row;
    holdTicks(14);
    EXPECT_EQ(gameState.fadeAlpha, 252);
    EXPECT_EQ(gameState.room, c.room);
    holdTicks(1);
    EXPECT_EQ(gameState.room, c.nextRoom);
    EXPECT_EQ(gameState.mapPhase, MapPhaseFadeIn);
    EXPECT_EQ(gameState.fadeAlpha, 255);
    EXPECT_EQ(playerState.body.x, 80.0f);
    EXPECT_EQ(gameState.scrollX, 0.0f);
    expectFadeInToPlay();
}

// From a new game through every door of the graph, the hint, and the
// closing line, which stays up for good.
TEST(Playthrough, EveryDoorThenTheHintThenTheEnd)
{
    startNewGame();
    playOpening();

    // Room 0's right edge.
    walkTo(1358.0f);
    holdTicks(1, {DIK_RIGHT});
    holdTicks(1, {DIK_RIGHT});
    EXPECT_EQ(playerState.body.x, 1360.0f);
    EXPECT_EQ(gameState.mapPhase, MapPhaseLeaveRoomZero);
    holdTicks(15);
    EXPECT_EQ(gameState.room, 1);
    EXPECT_EQ(playerState.body.x, 80.0f);
    holdTicks(26);

    const DoorCase doors[] = {
        {1, 200.0f, 5, 0}, {1, 1300.0f, 7, 0}, {1, 800.0f, 6, 2},
        {2, 200.0f, 8, 0}, {2, 800.0f, 9, 0}, {2, 1300.0f, 10, 3},
        {3, 200.0f, 11, 0}, {3, 800.0f, 12, 0}, {3, 1300.0f, 13, 0},
    };
    for (const DoorCase& door : doors) {
        if (gameState.room != door.room)
            goToRoom(door.room);
        useDoor(door);
    }

    goToRoom(3);
    walkSafelyTo(1800.0f);
    holdTicks(1, {DIK_Z});
    EXPECT_EQ(gameState.scriptLine, 28);
    EXPECT_EQ(hotspots[11].state, 1);
    confirmLine();
    EXPECT_EQ(gameState.dialogueActive, 0);
    useDoor({3, 800.0f, 12, 0});  // the hint stays read across rooms
    goToRoom(3);
    EXPECT_EQ(hotspots[11].state, 1);

    walkSafelyTo(200.0f);
    holdTicks(1, {DIK_Z});
    EXPECT_EQ(gameState.scriptLine, 30);
    EXPECT_EQ(gameState.mapPhase, MapPhasePlay);
    EXPECT_EQ(gameState.room, 3);
    for (int again = 0; again < 3; ++again) {
        holdTicks(17);
        EXPECT_EQ(gameState.typedChars, 17);
        holdTicks(1, {}, {400, 300, again % 2 == 0});
        if (again % 2 == 1)
            holdTicks(1, {DIK_Z});
        EXPECT_EQ(soundRequestLog, std::vector<std::string>{"effect 1"});
        EXPECT_EQ(gameState.typedChars, 0);
        EXPECT_EQ(gameState.dialogueActive, 1);
        holdTicks(1);
    }
    holdTicks(300, {DIK_LEFT});
    EXPECT_EQ(playerState.body.x, 200.0f);
    EXPECT_EQ(gameState.scriptLine, 30);
}
