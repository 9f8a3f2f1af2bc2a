// Rooms, scrolling, walking and the heroine's animation tables.
#pragma once

#include <cstdint>

struct Actor;

struct RoomInfo {
    int32_t number;
    float width;
    float height;
};

constexpr int RoomCount = 4;
extern const RoomInfo rooms[RoomCount];

struct AnimationStep {
    int32_t picture;
    int32_t duration;  // shown for duration + 1 ticks
};

struct AnimationTable {
    const AnimationStep* steps;
    int32_t count;
};

extern const AnimationTable walkAnimation;
extern const AnimationTable downAnimation;
extern const AnimationTable caughtAnimation[6];  // by stage

void stepAnimationLooping(Actor& actor, int32_t lastStep);
bool stepAnimationHolding(Actor& actor, int32_t lastStep);
void updateWalking();
