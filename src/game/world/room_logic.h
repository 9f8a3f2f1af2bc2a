// Room logic of chapter 1: hotspot reactions, the glow, the apparitions,
// the seizure and the struggle, the ghost.
#pragma once

#include <cstdint>

// GameState.glow mode: the pulse's direction.
constexpr int32_t GlowDimming = 0;
constexpr int32_t GlowBrightening = 1;

// An apparition's timer: the direction of its cycle.
constexpr int32_t ApparitionAppearing = 0;
constexpr int32_t ApparitionVanishing = 1;

// GameState.struggle timer: the side whose press counts next.
constexpr int32_t StruggleEitherSide = 0;
constexpr int32_t StruggleLeftNext = 1;
constexpr int32_t StruggleRightNext = 2;

void updateChapterOneRoom();
void pulseGlow();
void blinkApparitions();
void resetApparitionA();
void bobGhost();
void updateStruggle();
void releaseHeroine();
