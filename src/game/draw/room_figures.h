// What stands in the rooms behind the heroine.
#pragma once

struct GameState;

void drawRoomFigures(const GameState& game);
