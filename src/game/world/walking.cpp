// The heroine's movement, the view scrolling with her, and her animations.
#include "audio/channels.h"
#include "input/input.h"
#include "platform/platform.h"
#include "records/game_state.h"
#include "world/rooms.h"

enum class Advance { Looping, Holding };

// Shows the current step of a table and advances it once its duration has
// passed. Returns true when a holding table reports that it has ended.
static bool playStep(const AnimationTable& table, Advance advance)
{
    Actor& body = playerState.body;
    const AnimationStep& step = table.steps[body.frame];
    playerState.picture = step.picture;
    body.frameTicks += 1;
    if (body.frameTicks <= step.duration)
        return false;
    if (advance == Advance::Looping) {
        stepAnimationLooping(body, table.count - 1);
        return false;
    }
    return stepAnimationHolding(body, table.count - 1);
}

constexpr int32_t NoVoice = -1;

// On the first tick of the given picture, a one-in-two chance of a cry.
static void voiceRollOn(int32_t picture)
{
    if (picture == NoVoice || playerState.picture != picture || playerState.body.frameTicks != 1)
        return;
    if (platform::nextRandom() % 10 < 5)
        playVoice(platform::nextRandom() % 4 + 3);
}

static void moveLeft(float width)
{
    float& x = playerState.body.x;
    const float s = playerState.body.speed;
    if (x <= 480.0f) {
        gameState.scrollX = 0.0f;
        x -= s;
        if (x <= 80.0f)
            x = 80.0f;
    } else if (x <= width - 480.0f) {
        gameState.scrollX -= s;
        x -= s;
    } else {
        gameState.scrollX = width - 960.0f;
        x -= s;
        if (x >= width - 80.0f)
            x = width - 80.0f;
    }
}

static void moveRight(float width)
{
    float& x = playerState.body.x;
    const float s = playerState.body.speed;
    if (x < 480.0f) {
        gameState.scrollX = 0.0f;
        x += s;
        if (x <= 80.0f)
            x = 80.0f;
    } else if (x < width - 480.0f) {
        gameState.scrollX += s;
        x += s;
    } else {
        gameState.scrollX = width - 960.0f;
        x += s;
        if (x >= width - 80.0f)
            x = width - 80.0f;
    }
}

static void stand()
{
    playerState.motion = MotionIdle;
    playerState.body.frame = 0;
    playerState.picture = 0;
}

static void updateIdle()
{
    if (actionFlags.downHeld) {
        playerState.body.frame = 0;
        playerState.motion = MotionDownPose;
    } else if (actionFlags.leftHeld || actionFlags.rightHeld) {
        playerState.body.frame = 0;
        playerState.motion = MotionWalking;
    }
}

static void updateWalk()
{
    playStep(walkAnimation, Advance::Looping);
    const float width = rooms[gameState.room].width;
    if (actionFlags.leftHeld) {
        playerState.facingLeft = 1;
        moveLeft(width);
    } else if (actionFlags.rightHeld) {
        playerState.facingLeft = 0;
        moveRight(width);
    }
    if (actionFlags.downHeld) {
        playerState.body.frame = 0;
        playerState.motion = MotionDownPose;
    } else if (!actionFlags.leftHeld && !actionFlags.rightHeld) {
        stand();
    }
}

static void updateDownPose()
{
    if (actionFlags.downHeld)
        playStep(downAnimation, Advance::Holding);
    else
        stand();
}

// A looping stage ends after five rounds, counted on the first tick of its
// step `countedStep`, and adds a catch.
static void playCaughtLoop(int32_t stage, int32_t countedStep, int32_t voicePicture)
{
    Actor& body = playerState.body;
    playStep(caughtAnimation[stage], Advance::Looping);
    voiceRollOn(voicePicture);
    if (body.frame != countedStep || body.frameTicks != 1)
        return;
    body.mode += 1;
    if (body.mode < 5)
        return;
    body.timer = stage + 1;
    body.mode = 0;
    body.frame = 0;
    if (stage > 0)
        body.frameTicks = 0;
    countCatch();
}

// A holding stage runs once through its table; returns true at its end.
static bool playCaughtOnce(int32_t stage, int32_t voicePicture)
{
    Actor& body = playerState.body;
    const bool ended = playStep(caughtAnimation[stage], Advance::Holding);
    if (ended) {
        body.timer = stage + 1;
        body.frame = 0;
        body.frameTicks = 0;
    }
    voiceRollOn(voicePicture);
    return ended;
}

// The stages of the caught animation, by body.timer: the even ones loop
// until five rounds add a catch, the odd ones play once through.
struct CaughtStage {
    bool looping;
    int32_t countedStep;   // looping: the step whose first tick counts a round
    int32_t voicePicture;  // the picture whose first tick may bring a cry
};
static const CaughtStage caughtStages[CaughtStageCount] = {
    {true, 3, 16}, {false, 0, 20}, {true, 2, 23}, {false, 0, 28}, {true, 2, 31}, {false, 0, NoVoice},
};

static void updateCaught()
{
    const int32_t stage = playerState.body.timer;
    if (stage < 0 || stage >= CaughtStageCount)
        return;  // past the last stage its last picture stays while the game-over fade runs
    const CaughtStage& row = caughtStages[stage];
    if (row.looping) {
        playCaughtLoop(stage, row.countedStep, row.voicePicture);
        return;
    }
    const bool ended = playCaughtOnce(stage, row.voicePicture);
    if (ended && stage == CaughtStageCount - 1 && gameState.catchCount >= CatchLimit) {
        gameState.catchCount = CatchLimit;
        gameState.mapPhase = MapPhaseGameOverFade;
    }
}

void updateWalking()
{
    switch (playerState.motion) {
    case MotionIdle: updateIdle(); break;
    case MotionWalking: updateWalk(); break;
    case MotionDownPose: updateDownPose(); break;
    case MotionCaught: updateCaught(); break;
    default: break;
    }
}
