#include "frontend/menu.h"

MenuScreen menuScreen;

void updateGameMenu() {}
void drawGameMenu() {}
