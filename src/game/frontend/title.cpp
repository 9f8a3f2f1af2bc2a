#include "frontend/title.h"

#include "shell/scene.h"

int32_t titleAlpha = 0;
int32_t titlePhase = 0;
int32_t titleStartRequested = 0;

void resetTitleFade()
{
    titleAlpha = 255;
    titlePhase = TitleFadeIn;
    titleStartRequested = 0;
}
void runTitleScene() {}
void updateTitle() {}
void drawTitle() {}
