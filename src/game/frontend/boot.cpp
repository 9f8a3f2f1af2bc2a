#include "frontend/boot.h"

#include "shell/scene.h"

int32_t bootPhase = BootFirstTick;
int32_t logoAlpha = 0;

void runBootScene() {}
