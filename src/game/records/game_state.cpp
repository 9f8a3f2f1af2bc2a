/*
 * Holds the two shared records and puts them into their starting states. newGame builds on
 * resetChapterFields and adds the fade, room and dialogue fields, which that function leaves
 * alone. The heroine's record is reset separately, by resetPlayer.
 */
#include "records/game_state.h"

GameState gameState;
PlayerState playerState;

void countCatch()
{
    gameState.catchCount += 1;
    // The limit is also the size of catchIcons; a fourth call leaves the count at 3.
    if (gameState.catchCount > CatchLimit)
        gameState.catchCount = CatchLimit;
}

void startScriptLine(int32_t row)
{
    gameState.dialogueActive = 1;
    gameState.scriptLine = row;
}

// Actors are zeroed whole and then given their non-zero slots.
void resetChapterFields(GameState& game)
{
    game.mapPhase = MapPhaseFadeIn;
    game.scrollX = 0.0f;
    game.textRect = TextRect{};
    game.scriptLine = 0;
    game.typedChars = 0;
    game.struggle = Actor{};
    game.catchCount = 0;
    for (Actor& icon : game.catchIcons)
        icon = Actor{};
    game.popupId = 0;
    game.menuOpen = 0;
    game.menuIconHover = 0;
    game.glow = Actor{};
    game.glow.alpha = 255;
    game.banner = Actor{};
    game.banner.x = 10.0f;
    game.apparitionA = Actor{};
    game.apparitionB = Actor{};
    game.apparitionB.alpha = 150;
    game.apparitionB.timer = 1;
    game.grabState = GrabFree;
    game.ghost = Actor{};
    game.ghost.velocity = 1.0f;
    game.menuPage = 0;
}

void newGame(GameState& game)
{
    resetChapterFields(game);
    // Full black, to match the fade-in phase just set: at 10 less per tick, play begins on the
    // 26th tick.
    game.fadeAlpha = 255;
    game.room = 0;
    game.dialogueActive = 1;
}

void resetPlayer()
{
    playerState.body = Actor{};
    playerState.body.x = 80.0f;
    playerState.body.speed = 2.0f;
    playerState.picture = 0;
    playerState.motion = MotionIdle;
    playerState.facingLeft = 0;
}
