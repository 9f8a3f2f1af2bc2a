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

static const Seizure seizureByA = {455.0f, 605.0f, 526.0f, 46.0f, 1};
static const Seizure seizureByB = {1025.0f, 1175.0f, 1102.0f, 622.0f, 2};

static void seize(const Seizure& by)
{
    gameState.grabState = by.grabState;
    playerState.motion = 3;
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
    if (gameState.grabState == 0) {
        blinkApparitions();
        trySeize(seizureByA, gameState.apparitionA);
        trySeize(seizureByB, gameState.apparitionB);
    }
    if (gameState.grabState > 0 && gameState.catchCount < 3)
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
    if (glow.mode == 0) {
        if (glow.timer <= -40) {
            glow.mode = 1;
            return;
        }
        glow.timer -= 1;
        glow.alpha = glow.alpha - 5 < 0 ? 0 : glow.alpha - 5;
    } else {
        if (glow.timer >= 0) {
            glow.mode = 0;
            return;
        }
        glow.timer += 1;
        glow.alpha = glow.alpha + 5 > 255 ? 255 : glow.alpha + 5;
    }
}

// Appears over 17 ticks, can seize for 200, vanishes over 17, stays away 200.
static void blinkApparition(Actor& apparition)
{
    if (apparition.timer == 0) {
        apparition.alpha += 15;
        if (apparition.alpha < 255)
            return;
        apparition.alpha = 255;
        apparition.flag = 1;
        apparition.mode += 1;
        if (apparition.mode >= 200) {
            apparition.timer = 1;
            apparition.flag = 0;
            apparition.mode = 0;
        }
    } else if (apparition.timer == 1) {
        apparition.alpha -= 15;
        if (apparition.alpha > 0)
            return;
        apparition.alpha = 0;
        apparition.mode += 1;
        if (apparition.mode >= 200) {
            apparition.timer = 0;
            apparition.mode = 0;
        }
    }
}

void blinkApparitions()
{
    blinkApparition(gameState.apparitionA);
    blinkApparition(gameState.apparitionB);
}

// Starts an apparition's cycle again in the given direction (0 appearing,
// 1 vanishing) from the given alpha.
static void restartCycle(Actor& apparition, int32_t direction, int32_t alpha)
{
    apparition.alpha = alpha;
    apparition.timer = direction;
    apparition.mode = 0;
    apparition.flag = 0;
}

void resetApparitionA()
{
    restartCycle(gameState.apparitionA, 0, 0);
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

// Presses are counted in `frameTicks`; `timer` is the side expected next
// (0 either, 1 left, 2 right). A held key counts once per turn, so only
// alternating presses add up to the 21 that free her.
void updateStruggle()
{
    Actor& s = gameState.struggle;
    s.mode += 1;
    if (s.mode > 10) {
        s.mode = 0;
        s.flag = s.flag == 0 ? 1 : 0;
    }
    if (s.timer == 0) {
        if (actionFlags.leftHeld)
            countPress(1);
        if (actionFlags.rightHeld)
            countPress(2);
        return;
    }
    if (s.timer != 1 && s.timer != 2)
        return;
    const bool expectedHeld = s.timer == 1 ? actionFlags.leftHeld : actionFlags.rightHeld;
    if (expectedHeld)
        countPress(s.timer == 1 ? 2 : 1);
    if (s.frameTicks > 20)
        releaseHeroine();
}

void releaseHeroine()
{
    Actor& body = playerState.body;
    playerState.motion = 0;
    body.frame = 0;
    body.frameTicks = 0;
    playerState.picture = 0;
    body.timer = 0;
    body.mode = 0;
    body.flag = 0;
    // The apparition that held her starts vanishing at once.
    if (gameState.grabState == 1)
        restartCycle(gameState.apparitionA, 1, 255);
    else if (gameState.grabState == 2)
        restartCycle(gameState.apparitionB, 1, 255);
    gameState.struggle.frameTicks = 0;
    gameState.struggle.timer = 0;
    gameState.grabState = 0;
}
