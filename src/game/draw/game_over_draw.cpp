#include "story/game_over.h"

void drawGameOver() {}
