// The game-over screen: the event picture, the caption, retry or title.
#pragma once

#include <cstdint>

#include "records/game_state.h"

struct GameOverScreen {
    int32_t screenAlpha = 0;
    int32_t stage = 0;
    Actor caption;
    int32_t selection = 0;
    int32_t cgPicture = 0;
};

extern GameOverScreen gameOverScreen;

void resetGameOver(GameOverScreen& screen);
void updateGameOver();
void drawGameOver();
