/*
 * Runs one tick of the current room: its hotspot reactions and, in rooms 2 and 3, a pursuit by two
 * apparitions. A seizure needs grabState at GrabFree and sets it to the apparition that caught
 * her; from then on each tick goes to the struggle instead. Enough presses lead to
 * releaseHeroine(), which frees grabState so that the pursuit can start over.
 */
#include "world/room_logic.h"

#include "audio/channels.h"
#include "input/input.h"
#include "platform/platform.h"
#include "records/game_state.h"
#include "settings/settings.h"
#include "world/haunts.h"
#include "world/reactions.h"

// Where an apparition reaches and where it holds the heroine.
struct Seizure {
    float reachMin;
    float reachMax;
    float heldX;
    float heldScrollX;
    int32_t grabState;
};

// She is held in the middle of the view, 960 wide in walking.cpp: heldScrollX is heldX less 480,
// so 526 gives 46 and 1102 gives 622.
static const Seizure seizureByA = {455.0f, 605.0f, 526.0f, 46.0f, GrabByApparitionA};
static const Seizure seizureByB = {1025.0f, 1175.0f, 1102.0f, 622.0f, GrabByApparitionB};

static void seize(const Seizure& by)
{
    gameState.grabState = by.grabState;
    playerState.motion = MotionCaught;
    playerState.body.x = by.heldX;
    gameState.scrollX = by.heldScrollX;
    // The caught tables are indexed by body.frame, and a walking step such as 9 would lie past the
    // end of the first one, which has four steps.
    playerState.body.frame = 0;
    playerState.facingLeft = 0;
    progressMarks.eventMarks[0] = 1;
    playVoice(platform::nextRandom() % 4 + 3);
    countCatch();
}

static void trySeize(const Seizure& by, const Actor& apparition)
{
    const float x = playerState.body.x;
    if (by.reachMin <= x && x <= by.reachMax && apparition.flag == 1)
        seize(by);
}

static void pursue()
{
    // At most one try succeeds: the two reaches do not overlap, and being held by A puts her at x
    // 526, outside B's 1025 to 1175.
    if (gameState.grabState == GrabFree) {
        blinkApparitions();
        trySeize(seizureByA, gameState.apparitionA);
        trySeize(seizureByB, gameState.apparitionB);
    }
    // Tested afresh rather than as an else, so a seizure made just above can reach the struggle in
    // the same tick.
    if (gameState.grabState > GrabFree && gameState.catchCount < CatchLimit)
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
        // A confirmed door only sets mapPhase, so the pursuit below still runs in this call, on an
        // apparition A that has just been reset.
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
    // mode climbs to 11 and wraps to 0, so flag flips on every eleventh call.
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
    // timer and mode hold the stage and round count of the caught animation. seize() leaves them
    // alone, so clearing them here is what lets the next seizure begin at stage 0.
    body.timer = 0;
    body.mode = 0;
    body.flag = 0;
    // The apparition that held her starts vanishing at once.
    if (gameState.grabState == GrabByApparitionA)
        startVanishing(gameState.apparitionA);
    else if (gameState.grabState == GrabByApparitionB)
        startVanishing(gameState.apparitionB);
    gameState.struggle.frameTicks = 0;
    gameState.struggle.timer = StruggleEitherSide;
    // Cleared only now because the choice of apparition above still reads it.
    gameState.grabState = GrabFree;
}
