/*
 * Holds the room sizes and the heroine's animation tables, with the two ways to move an Actor on
 * by one step. Callers count the ticks and pass the index of the last step, the table's count less
 * one.
 */
#include "world/rooms.h"

#include "records/game_state.h"

const RoomInfo rooms[RoomCount] = {
    {1, 1440.0f, 540.0f},
    {2, 1960.0f, 540.0f},
    {3, 1960.0f, 540.0f},
    {4, 1960.0f, 540.0f},
};

static const AnimationStep walkSteps[] = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6},
                                          {6, 6}, {7, 6}, {8, 6}, {9, 6}, {10, 6}};
const AnimationTable walkAnimation = {walkSteps, 10};
static const AnimationStep downSteps[] = {{11, 8}, {12, 6}};
const AnimationTable downAnimation = {downSteps, 2};

static const AnimationStep caughtStage0[] = {{14, 10}, {15, 10}, {16, 10}, {17, 10}};
static const AnimationStep caughtStage1[] = {{18, 10}, {19, 10}, {20, 10}, {21, 10}};
static const AnimationStep caughtStage2[] = {{22, 10}, {23, 10}, {24, 10}};
// Picture 25 is listed twice to stay for 22 ticks, two steps of 10 + 1.
static const AnimationStep caughtStage3[] = {{25, 10}, {25, 10}, {26, 10}, {27, 10}, {28, 10}};
static const AnimationStep caughtStage4[] = {{29, 10}, {30, 10}, {31, 10}};
static const AnimationStep caughtStage5[] = {{32, 10}, {33, 10}, {34, 10}, {35, 10}, {36, 10}, {37, 10}};
// The counts are written by hand and must match the arrays, since playback trusts them as bounds.
const AnimationTable caughtAnimation[CaughtStageCount] = {
    {caughtStage0, 4}, {caughtStage1, 4}, {caughtStage2, 3},
    {caughtStage3, 5}, {caughtStage4, 3}, {caughtStage5, 6},
};

void stepAnimationLooping(Actor& actor, int32_t lastStep)
{
    actor.frameTicks = 0;
    if (actor.frame < lastStep)
        actor.frame += 1;
    else
        actor.frame = 0;
}

// True comes when the last step has run out, not when it is reached.
bool stepAnimationHolding(Actor& actor, int32_t lastStep)
{
    actor.frameTicks = 0;
    if (actor.frame >= lastStep)
        return true;
    actor.frame += 1;
    return false;
}
