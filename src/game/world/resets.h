// The resets of the game state and the heroine: a new game, a chapter
// restarted, the heroine back at the start of a room.
#pragma once

struct GameState;

void newGame(GameState& game);
void restartChapter(GameState& game);
void resetPlayer();

// Back to room 0 with the chapter restarted and its music: the retry of the
// game-over screen and the in-game menu's restart.
void retryChapter();
