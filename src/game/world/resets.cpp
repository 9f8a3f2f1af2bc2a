/*
 * Puts the chapter's records back in place; a retry adds the room, a sound and music.
 */
#include "world/resets.h"

#include "audio/channels.h"
#include "records/game_state.h"
#include "world/hotspots.h"

void restartChapter(GameState& game)
{
    resetChapterFields(game);
    game.dialogueActive = 0;
    resetPlayer();
    resetHotspots();
}

void retryChapter()
{
    gameState.room = 0;
    restartChapter(gameState);
    playEffect(1);
    // Chapter 0 asks for music 2, chapter 1 for 1, chapter 2 for 2 again.
    playMusic((gameState.chapter + 1) % 2 + 1);
}
