// The options page: three volume sliders dragged with the mouse.
#pragma once

#include <cstdint>

struct OptionsScreen {
    int32_t hoveredSlider = 0;   // 0 none, 1..3
    int32_t dragState[3] = {};   // 0 idle, 1 dragged, 2 released
};

extern OptionsScreen optionsScreen;

void openOptions();
void updateOptions();
void drawOptions();
