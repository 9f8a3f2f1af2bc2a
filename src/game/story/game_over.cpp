#include "story/game_over.h"

GameOverScreen gameOverScreen;

void resetGameOver(GameOverScreen& screen) { screen = GameOverScreen{}; }
void updateGameOver() {}
