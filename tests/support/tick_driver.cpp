/*
 * Drives the game in-process through its global state. Ticks pass through runTick, which sets the
 * held input and calls frameTick once; holdTicks repeats that and, while recording, also writes
 * the input as a script line. The walks, doors and dialogue helpers look at the globals between
 * ticks to decide what to hold next. Their wait loops are bounded by a guard count, so a stuck
 * game cannot hang a test.
 */
#include "support/tick_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "audio/channels.h"
#include "input/input.h"
#include "lib/keys/keynames.h"
#include "platform/backend.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "shell/scene.h"
#include "story/script.h"
#include "world/resets.h"

void startNewGame()
{
    resetAllRecords();
    newGame(gameState);
    gameState.chapter = 1;
    currentScene = SceneGame;
    sceneInitialised = 0;
}

static std::string* recording = nullptr;
int recordedTicks = 0;

void recordInputTo(std::string* script)
{
    recording = script;
    if (script != nullptr)
        recordedTicks = 0;
}

// One line covers the whole hold: three ticks with nothing held become "3 @0,0", and five with the
// button down at 10,20 become "5 @10,20 LMB". Needs recording to be set.
static void record(int count, std::initializer_list<int> keys, Cursor cursor)
{
    std::string& out = *recording;
    out += std::to_string(count);
    for (int key : keys) {
        out += ' ';
        out += platform::keyNameForCode(key);
    }
    char where[32];
    std::snprintf(where, sizeof where, " @%d,%d", cursor.x, cursor.y);
    out += where;
    out += cursor.leftDown ? " LMB\n" : "\n";
    recordedTicks += count;
}

void holdForNextPoll(const Held& held)
{
    uint8_t keys[256] = {};
    for (const int code : held.keys)
        keys[code & 0xFF] = 1;
    platform::headless::holdInput(keys, held.x, held.y, held.left);
}

std::vector<std::string> runTick(const Held& held)
{
    holdForNextPoll(held);
    // Cleared first, so the log returned holds this tick's requests alone.
    soundRequestLog.clear();
    frameTick();
    return soundRequestLog;
}

void holdTicks(int count, std::initializer_list<int> keys, Cursor cursor)
{
    // Only holdTicks records; a direct runTick call leaves no line in the script.
    if (recording != nullptr && count > 0)
        record(count, keys, cursor);
    const Held held{keys, cursor.x, cursor.y, cursor.leftDown};
    for (int i = 0; i < count; ++i)
        runTick(held);
}

void pressKey(int key)
{
    holdTicks(1, {key});
    holdTicks(1);
}

void confirmLine()
{
    // If 200 ticks pass before the line is typed out, the key is pressed anyway.
    for (int guard = 0; guard < 200 && gameState.typedChars < scriptTextLength(gameState.scriptLine); ++guard)
        holdTicks(1);
    pressKey(DIK_Z);
}

void playOpening()
{
    for (int guard = 0; guard < 100 && gameState.mapPhase == 0; ++guard)
        holdTicks(1);
    for (int guard = 0; guard < 27 && gameState.dialogueActive == 1; ++guard)
        confirmLine();
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(gameState.dialogueActive, 0);
    ASSERT_EQ(gameState.mapPhase, MapPhasePlay);
}

void expectFadeInToPlay()
{
    holdTicks(26);
    EXPECT_EQ(gameState.fadeAlpha, 0);
    EXPECT_EQ(gameState.mapPhase, MapPhasePlay);
    EXPECT_EQ(gameState.dialogueActive, 0);
}

void walkTo(float x)
{
    const int key = x < playerState.body.x ? DIK_LEFT : DIK_RIGHT;
    // The direction is chosen once and the comparison is exact, so x must be a position the walk
    // lands on. One stepped over is never returned to, and the check below fails.
    for (int guard = 0; guard < 2000 && playerState.body.x != x; ++guard)
        holdTicks(1, {key});
    holdTicks(1);
    ASSERT_EQ(playerState.body.x, x);
}

struct Reach {
    float xMin;
    float xMax;
    const Actor* apparition;
};

// Tells whether a step crosses from outside a reach to inside it, bounds included, while its
// apparition is not in the safe state. From 450 to 456 enters the first reach; from 460 to 466
// does not, so a walk already inside keeps going.
static bool wouldEnterDanger(float next)
{
    const Reach reaches[] = {{455.0f, 605.0f, &gameState.apparitionA}, {1025.0f, 1175.0f, &gameState.apparitionB}};
    const float x = playerState.body.x;
    for (const Reach& r : reaches) {
        const bool entering = next >= r.xMin && next <= r.xMax && (x < r.xMin || x > r.xMax);
        const bool safe = r.apparition->timer == 1 && r.apparition->mode < 100;
        if (entering && !safe)
            return true;
    }
    return false;
}

void walkSafelyTo(float x)
{
    const bool left = x < playerState.body.x;
    const float step = left ? -playerState.body.speed : playerState.body.speed;
    for (int guard = 0; guard < 5000 && playerState.body.x != x; ++guard) {
        // Waiting applies only from room 2 on and while motion is 1; otherwise the key stays held
        // whatever the apparitions do.
        const bool walking = playerState.motion == 1;
        if (gameState.room >= 2 && walking && wouldEnterDanger(playerState.body.x + step))
            holdTicks(1);
        else
            holdTicks(1, {left ? DIK_LEFT : DIK_RIGHT});
    }
    holdTicks(1);
    ASSERT_EQ(gameState.grabState, GrabFree);
    ASSERT_EQ(playerState.body.x, x);
}

void takeDoor(float x)
{
    walkSafelyTo(x);
    pressKey(DIK_Z);
    // Running out of ticks is not reported here; goToRoom checks the room and phase at its end.
    for (int guard = 0; guard < 100 && gameState.mapPhase != 1; ++guard)
        holdTicks(1);
}

void goToRoom(int target)
{
    // Room 0 is left by walking right, without a door. The steps add up, so target 3 takes this
    // walk and then both doors below.
    if (target >= 1) {
        for (int guard = 0; guard < 2000 && gameState.room == 0; ++guard)
            holdTicks(1, {DIK_RIGHT});
        for (int guard = 0; guard < 100 && gameState.mapPhase != 1; ++guard)
            holdTicks(1);
    }
    if (target >= 2)
        takeDoor(800.0f);
    if (target >= 3)
        takeDoor(1300.0f);
    ASSERT_EQ(gameState.room, target);
    ASSERT_EQ(gameState.mapPhase, MapPhasePlay);
}
