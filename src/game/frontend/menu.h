// The in-game menu over the map: restart, title, close, or the options page.
#pragma once

#include <cstdint>

constexpr int32_t MenuPageMain = 1;
constexpr int32_t MenuPageOptions = 3;

struct MenuScreen {
    int32_t screenAlpha = 0;
    int32_t stage = 0;      // 0 fading in, 1 active, 2 fading out to the title
    int32_t selection = 0;  // 0 none, 1 restart, 2 title
    int32_t closeHover = 0;
};

extern MenuScreen menuScreen;

void updateGameMenu();
void drawGameMenu();
