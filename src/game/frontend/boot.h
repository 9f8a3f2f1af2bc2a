// The boot scene: logo in and out, then the load of every pack.
#pragma once

#include <cstdint>

constexpr int32_t BootFirstTick = 0;
constexpr int32_t BootLogoIn = 1;
constexpr int32_t BootLogoOut = 2;
constexpr int32_t BootLoading = 3;

extern int32_t bootPhase;
extern int32_t logoAlpha;

// The load sequence of the boot's last tick: each pack after the logo's,
// each followed by a frame of the loading picture, then finishLoading.
void loadAllPacks();
void drawLoadingFrame();

// The boot scene's tick (the frame tick calls it while the boot runs).
void runBootScene();

// The closing step of the load sequence: ask for the title and seed the random numbers.
void finishLoading();
