#include <gtest/gtest.h>

#include <vector>

#include "input/input.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "support/tick_driver.h"
#include "world/rooms.h"

struct BandCase {
    int room;
    float x;
    float scrollX;
    bool left;
    float expectedX;
    float expectedScrollX;
};

// One walking tick from each side of every band edge.
TEST(Walking, BandEdgesMoveAndScrollExactly)
{
    const BandCase cases[] = {
        {1, 480.0f, 0.0f, true, 478.0f, 0.0f},        // 480 is the lower band going left
        {1, 480.0f, 0.0f, false, 482.0f, 2.0f},       // and the middle band going right
        {1, 478.0f, 0.0f, false, 480.0f, 0.0f},
        {1, 482.0f, 2.0f, true, 480.0f, 0.0f},
        {1, 1480.0f, 1000.0f, true, 1478.0f, 998.0f}, // W - 480 is the middle band going left
        {1, 1480.0f, 1000.0f, false, 1482.0f, 1000.0f},
        {1, 1481.0f, 500.0f, true, 1479.0f, 1000.0f}, // the upper band pins the view
        {1, 81.0f, 0.0f, true, 80.0f, 0.0f},
        {1, 1879.0f, 1000.0f, false, 1880.0f, 1000.0f},
        {0, 1359.0f, 480.0f, false, 1360.0f, 480.0f},
        {0, 961.0f, 480.0f, false, 963.0f, 480.0f},
    };
    for (const BandCase& c : cases) {
        resetAllRecords();
        gameState.room = c.room;
        playerState.body.x = c.x;
        playerState.body.speed = 2.0f;
        gameState.scrollX = c.scrollX;
        playerState.motion = MotionWalking;
        actionFlags.leftHeld = c.left ? 1 : 0;
        actionFlags.rightHeld = c.left ? 0 : 1;
        updateWalking();
        EXPECT_EQ(playerState.body.x, c.expectedX) << "room " << c.room << " from " << c.x;
        EXPECT_EQ(gameState.scrollX, c.expectedScrollX) << "room " << c.room << " from " << c.x;
        EXPECT_EQ(playerState.facingLeft, c.left ? 1 : 0);
    }
}

TEST(Walking, AnimationStepRules)
{
    Actor a;
    a.frame = 2;
    a.frameTicks = 9;
    stepAnimationLooping(a, 3);
    EXPECT_EQ(a.frame, 3);
    EXPECT_EQ(a.frameTicks, 0);
    stepAnimationLooping(a, 3);
    EXPECT_EQ(a.frame, 0);

    a.frame = 2;
    a.frameTicks = 9;
    EXPECT_FALSE(stepAnimationHolding(a, 3));
    EXPECT_EQ(a.frame, 3);
    EXPECT_EQ(a.frameTicks, 0);
    a.frameTicks = 9;
    EXPECT_TRUE(stepAnimationHolding(a, 3));
    EXPECT_EQ(a.frame, 3);
    EXPECT_EQ(a.frameTicks, 0);
}

TEST(Walking, TablesHoldThePicturesInOrder)
{
    EXPECT_EQ(walkAnimation.count, 10);
    EXPECT_EQ(walkAnimation.steps[9].picture, 10);
    EXPECT_EQ(downAnimation.steps[1].picture, 12);
    const int expectedCounts[6] = {4, 4, 3, 5, 3, 6};
    int next = 14;
    for (int stage = 0; stage < 6; ++stage) {
        ASSERT_EQ(caughtAnimation[stage].count, expectedCounts[stage]);
        for (int i = 0; i < caughtAnimation[stage].count; ++i) {
            const AnimationStep& step = caughtAnimation[stage].steps[i];
            EXPECT_EQ(step.duration, 10);
            if (stage == 3 && i == 1)  // stage 3 shows picture 25 twice
                continue;
            EXPECT_EQ(step.picture, next++) << "stage " << stage << " step " << i;
        }
    }
    EXPECT_EQ(next, 38);
}

// Through the real tick: the first tick of a key only starts the walk, each
// walk picture shows for 7 ticks, and letting go stands her up at once.
TEST(Walking, StartsOnSecondTickAndStandsOnRelease)
{
    startNewGame();
    playOpening();
    holdTicks(1, {DIK_RIGHT});
    EXPECT_EQ(playerState.motion, MotionWalking);
    EXPECT_EQ(playerState.body.x, 80.0f);
    EXPECT_EQ(playerState.picture, 0);
    holdTicks(7, {DIK_RIGHT});
    EXPECT_EQ(playerState.picture, 1);
    EXPECT_EQ(playerState.body.x, 94.0f);
    holdTicks(1, {DIK_RIGHT});
    EXPECT_EQ(playerState.picture, 2);
    holdTicks(69, {DIK_RIGHT});
    EXPECT_EQ(playerState.picture, 1);
    holdTicks(1, {DIK_RIGHT});
    EXPECT_EQ(playerState.picture, 2);  // a whole cycle is 70 ticks
    holdTicks(1);
    EXPECT_EQ(playerState.motion, MotionIdle);
    EXPECT_EQ(playerState.picture, 0);
    EXPECT_EQ(playerState.body.x, 236.0f);
}

TEST(Walking, DownEndsTheWalkAndIgnoresDirections)
{
    startNewGame();
    playOpening();
    holdTicks(3, {DIK_RIGHT});
    const float x = playerState.body.x;
    holdTicks(1, {DIK_RIGHT, DIK_DOWN});
    EXPECT_EQ(playerState.body.x, x + 2.0f);  // that tick still moves
    EXPECT_EQ(playerState.motion, MotionDownPose);
    holdTicks(1, {DIK_DOWN, DIK_LEFT});
    EXPECT_EQ(playerState.picture, 11);
    holdTicks(60, {DIK_DOWN, DIK_RIGHT});
    EXPECT_EQ(playerState.picture, 12);
    EXPECT_EQ(playerState.body.x, x + 2.0f);
    holdTicks(1);
    EXPECT_EQ(playerState.motion, MotionIdle);
    EXPECT_EQ(playerState.picture, 0);
}

// The caught animation from a seizure at a count of 1: stage 0 ends after
// five rounds (tick 210), stage 2 after five more (tick 408), and the end of
// stage 5 on tick 684 starts the game-over fade with the count held at 3.
TEST(Walking, CaughtAnimationCountsCatchesAndEndsInTheFade)
{
    resetAllRecords();
    gameState.room = 2;
    gameState.mapPhase = MapPhasePlay;
    gameState.catchCount = 1;
    playerState.motion = MotionCaught;
    playerState.body.x = 526.0f;
    struct Change {
        int tick;
        int stage;
        int catches;
    };
    std::vector<Change> changes;
    int stage = 0;
    for (int tick = 1; tick <= 800 && gameState.mapPhase == 1; ++tick) {
        updateWalking();
        if (playerState.body.timer != stage) {
            stage = playerState.body.timer;
            changes.push_back({tick, stage, gameState.catchCount});
        }
    }
    const std::vector<Change> expected = {{210, 1, 2}, {253, 2, 2}, {408, 3, 3},
                                          {463, 4, 3}, {618, 5, 3}, {684, 6, 3}};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].tick, expected[i].tick) << "stage " << expected[i].stage;
        EXPECT_EQ(changes[i].stage, expected[i].stage);
        EXPECT_EQ(changes[i].catches, expected[i].catches) << "stage " << expected[i].stage;
    }
    EXPECT_EQ(gameState.mapPhase, MapPhaseGameOverFade);
    EXPECT_EQ(playerState.picture, 37);
    EXPECT_EQ(playerState.body.x, 526.0f);
    updateWalking();
    EXPECT_EQ(playerState.picture, 37);
}
