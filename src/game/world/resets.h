// A chapter restarted: the game state's chapter fields, the heroine and the
// hotspots back as the chapter starts them (the record resets themselves are
// in records/game_state.h).
#pragma once

struct GameState;

void restartChapter(GameState& game);

// Back to room 0 with the chapter restarted and its music: the retry of the
// game-over screen and the in-game menu's restart.
void retryChapter();
