#include "world/room_logic.h"

#include <cstdlib>

#include "audio/channels.h"
#include "input/input.h"
#include "settings/settings.h"
#include "world/reactions.h"
#include "world/state.h"

// Where an apparition reaches and where it holds the heroine.
struct Seizure {
    float reachMin;
    float reachMax;
    float heldX;
    float heldScrollX;
    int32_t grabState;
};

static const Seizure seizureByA = {455.0f, 605.0f, 526.0f, 46.0f, GrabByApparitionA};
static const Seizure seizureByB = {1025.0f, 1175.0f, 1102.0f, 622.0f, GrabByApparitionB};

static void seize(const Seizure& by)
{
    gameState.grabState = by.grabState;
    playerState.motion = MotionCaught;
    playerState.body.x = by.heldX;
    gameState.scrollX = by.heldScrollX;
    playerState.body.frame = 0;
    playerState.facingLeft = 0;
    progressMarks.eventMarks[0] = 1;
    playVoice(std::rand() % 4 + 3);
    gameState.catchCount += 1;
    if (gameState.catchCount > 3)
        gameState.catchCount = 3;
}

static void trySeize(const Seizure& by, const Actor& apparition)
{
    const float x = playerState.body.x;
    if (by.reachMin <= x && x <= by.reachMax && apparition.flag == 1)
        seize(by);
}

static void pursue()
{
    if (gameState.grabState == GrabFree) {
        blinkApparitions();
        trySeize(seizureByA, gameState.apparitionA);
        trySeize(seizureByB, gameState.apparitionB);
    }
    if (gameState.grabState > GrabFree && gameState.catchCount < 3)
        updateStruggle();
}

void updateChapterOneRoom()
{
    switch (gameState.room) {
    case 0:
        pulseGlow();
        reactRoomZero();
        break;
    case 1: reactRoomOneDoors(); break;
    case 2:
        reactRoomTwoDoors();
        pursue();
        break;
    case 3:
        reactRoomThreeDoors();
        pursue();
        bobGhost();
        reactRoomThreeHint();
        break;
    default: break;
    }
}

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

void bobGhost()
{
    Actor& ghost = gameState.ghost;
    if (ghost.timer < 7) {
        ghost.timer += 1;
        return;
    }
    ghost.timer = 0;
    ghost.y += ghost.velocity;
    if (ghost.y >= 6.0f || ghost.y <= -6.0f)
        ghost.velocity = -ghost.velocity;
}

static void countPress(int32_t nextSide)
{
    gameState.struggle.frameTicks += 1;
    gameState.struggle.timer = nextSide;
}

// Presses are counted in `frameTicks`; `timer` is the side expected next.
// A held key counts once per turn, so only alternating presses add up to
// the 21 that free her.
void updateStruggle()
{
    Actor& s = gameState.struggle;
    s.mode += 1;
    if (s.mode > 10) {
        s.mode = 0;
        s.flag = s.flag == 0 ? 1 : 0;
    }
    if (s.timer == StruggleEitherSide) {
        if (actionFlags.leftHeld)
            countPress(StruggleLeftNext);
        if (actionFlags.rightHeld)
            countPress(StruggleRightNext);
        return;
    }
    if (s.timer != StruggleLeftNext && s.timer != StruggleRightNext)
        return;
    const bool expectedHeld = s.timer == StruggleLeftNext ? actionFlags.leftHeld : actionFlags.rightHeld;
    if (expectedHeld)
        countPress(s.timer == StruggleLeftNext ? StruggleRightNext : StruggleLeftNext);
    if (s.frameTicks > 20)
        releaseHeroine();
}

void releaseHeroine()
{
    Actor& body = playerState.body;
    playerState.motion = MotionIdle;
    body.frame = 0;
    body.frameTicks = 0;
    playerState.picture = 0;
    body.timer = 0;
    body.mode = 0;
    body.flag = 0;
    // The apparition that held her starts vanishing at once.
    if (gameState.grabState == GrabByApparitionA)
        restartCycle(gameState.apparitionA, ApparitionVanishing, 255);
    else if (gameState.grabState == GrabByApparitionB)
        restartCycle(gameState.apparitionB, ApparitionVanishing, 255);
    gameState.struggle.frameTicks = 0;
    gameState.struggle.timer = StruggleEitherSide;
    gameState.grabState = GrabFree;
}
