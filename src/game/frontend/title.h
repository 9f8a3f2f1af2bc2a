// The title scene: fade in, wait for the player, fade out, new game.
#pragma once

#include <cstdint>

constexpr int32_t TitleFadeIn = 0;
constexpr int32_t TitleWaiting = 1;
constexpr int32_t TitleFadeOut = 2;

extern int32_t titleAlpha;
extern int32_t titlePhase;
extern int32_t titleStartRequested;

// The title scene's tick (the frame tick calls it while the title runs).
void runTitleScene();

void resetTitleFade();
void updateTitle();
void drawTitle();
