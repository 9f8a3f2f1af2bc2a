#include "world/rooms.h"

#include "world/state.h"

const RoomInfo rooms[RoomCount] = {
    {1, 1440.0f, 540.0f},
    {2, 1960.0f, 540.0f},
    {3, 1960.0f, 540.0f},
    {4, 1960.0f, 540.0f},
};

static const AnimationStep walkSteps[] = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}, {9, 6}, {10, 6}};
const AnimationTable walkAnimation = {walkSteps, 10};
static const AnimationStep downSteps[] = {{11, 8}, {12, 6}};
const AnimationTable downAnimation = {downSteps, 2};
const AnimationTable caughtAnimation[6] = {};

void stepAnimationLooping(Actor&, int32_t) {}
bool stepAnimationHolding(Actor&, int32_t) { return false; }
void updateWalking() {}
