// What lives in the rooms of chapter 1: the glow of room 0, the apparitions
// of rooms 2 and 3, the ghost of room 3. One step of each per free-play tick.
#pragma once

#include <cstdint>

struct Actor;

// GameState.glow mode: the pulse's direction.
constexpr int32_t GlowDimming = 0;
constexpr int32_t GlowBrightening = 1;

// An apparition's timer: the direction of its cycle.
constexpr int32_t ApparitionAppearing = 0;
constexpr int32_t ApparitionVanishing = 1;

void pulseGlow();
void blinkApparitions();  // apparitionA, then apparitionB
void resetApparitionA();  // appearing again from nothing
void bobGhost();

// The apparition starts vanishing at once from full sight (the release of a
// heroine it held).
void startVanishing(Actor& apparition);
