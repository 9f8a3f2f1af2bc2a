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
constexpr int32_t CaughtStageCount = 6;  // PlayerState body.timer while caught: 0 to 5, then 6 at the end
extern const AnimationTable caughtAnimation[CaughtStageCount];  // by stage

void stepAnimationLooping(Actor& actor, int32_t lastStep);
bool stepAnimationHolding(Actor& actor, int32_t lastStep);
void updateWalking();
