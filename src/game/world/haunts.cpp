/*
 * Steps the idle motion of the glow, the apparitions and the ghost, one step per call, all kept in
 * gameState. The shared Actor fields change meaning from one to the next: timer is a counter for
 * the glow and the ghost but a direction for an apparition, whose counter is mode.
 */
#include "world/haunts.h"

#include "records/game_state.h"

// The timer runs from 0 to -40 and back, which moves alpha by 200: from 255 down to 55 and up
// again. The tick that turns the direction changes nothing else.
void pulseGlow()
{
    Actor& glow = gameState.glow;
    if (glow.mode == GlowDimming) {
        if (glow.timer <= -40) {
            glow.mode = GlowBrightening;
            return;
        }
        glow.timer -= 1;
        glow.alpha = glow.alpha - 5 < 0 ? 0 : glow.alpha - 5;
    } else {
        if (glow.timer >= 0) {
            glow.mode = GlowDimming;
            return;
        }
        glow.timer += 1;
        glow.alpha = glow.alpha + 5 > 255 ? 255 : glow.alpha + 5;
    }
}

// Appears over 17 ticks, can seize for 200, vanishes over 17, stays away 200.
static void blinkApparition(Actor& apparition)
{
    if (apparition.timer == ApparitionAppearing) {
        // Also runs while fully visible: alpha goes to 270 and is cut back to 255, and mode counts
        // the tick. The flag drops on the 200th.
        apparition.alpha += 15;
        if (apparition.alpha < 255)
            return;
        apparition.alpha = 255;
        apparition.flag = 1;
        apparition.mode += 1;
        if (apparition.mode >= 200) {
            apparition.timer = ApparitionVanishing;
            apparition.flag = 0;
            apparition.mode = 0;
        }
    } else if (apparition.timer == ApparitionVanishing) {
        apparition.alpha -= 15;
        if (apparition.alpha > 0)
            return;
        apparition.alpha = 0;
        apparition.mode += 1;
        if (apparition.mode >= 200) {
            apparition.timer = ApparitionAppearing;
            apparition.mode = 0;
        }
    }
}

void blinkApparitions()
{
    blinkApparition(gameState.apparitionA);
    blinkApparition(gameState.apparitionB);
}

// Starts an apparition's cycle again in the given direction from the given
// alpha.
static void restartCycle(Actor& apparition, int32_t direction, int32_t alpha)
{
    apparition.alpha = alpha;
    apparition.timer = direction;
    apparition.mode = 0;
    apparition.flag = 0;
}

void resetApparitionA()
{
    restartCycle(gameState.apparitionA, ApparitionAppearing, 0);
    gameState.apparitionA.frameTicks = 0;
}

void startVanishing(Actor& apparition) { restartCycle(apparition, ApparitionVanishing, 255); }

void bobGhost()
{
    Actor& ghost = gameState.ghost;
    // Seven calls only count; the eighth moves the ghost.
    if (ghost.timer < 7) {
        ghost.timer += 1;
        return;
    }
    ghost.timer = 0;
    ghost.y += ghost.velocity;
    if (ghost.y >= 6.0f || ghost.y <= -6.0f)
        ghost.velocity = -ghost.velocity;
}
