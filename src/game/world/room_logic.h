// Room logic of chapter 1: the hotspot reactions, what lives in each room
// (world/haunts.h), the seizure and the struggle.
#pragma once

#include <cstdint>

// GameState.struggle timer: the side whose press counts next.
constexpr int32_t StruggleEitherSide = 0;
constexpr int32_t StruggleLeftNext = 1;
constexpr int32_t StruggleRightNext = 2;

void updateChapterOneRoom();
void updateStruggle();
void releaseHeroine();
