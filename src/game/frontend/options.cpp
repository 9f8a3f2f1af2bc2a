#include "frontend/options.h"

OptionsScreen optionsScreen;

void openOptions() { optionsScreen = OptionsScreen{}; }
void updateOptions() {}
void drawOptions() {}
