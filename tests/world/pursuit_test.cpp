#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/channels.h"
#include "input/input.h"
#include "records/game_state.h"
#include "settings/settings.h"
#include "shell/records.h"
#include "story/game_over.h"
#include "support/tick_driver.h"
#include "world/haunts.h"
#include "world/hotspots.h"
#include "world/resets.h"
#include "world/room_logic.h"

static bool heardVoice()
{
    return std::any_of(soundRequestLog.begin(), soundRequestLog.end(),
                       [](const std::string& s) { return s.rfind("voice ", 0) == 0; });
}

// Walks right holding the key until an apparition seizes her.
static void walkRightUntilSeized()
{
    for (int guard = 0; guard < 3000 && gameState.grabState == 0; ++guard)
        holdTicks(1, {DIK_RIGHT});
}

// A new game walked straight into apparitionA of room 2.
static void seizeInRoomTwo()
{
    startNewGame();
    playOpening();
    goToRoom(2);
    walkRightUntilSeized();
}

struct ReachCase {
    float x;
    bool byA;
    int32_t alpha;  // 255 with the flag set: fully shown; below: appearing
    bool seized;
};

TEST(Pursuit, ReachEndsAreInclusive)
{
    const ReachCase cases[] = {
        {454.0f, true, 255, false}, {455.0f, true, 255, true}, {605.0f, true, 255, true},
        {606.0f, true, 255, false}, {1024.0f, false, 255, false}, {1025.0f, false, 255, true},
        {1175.0f, false, 255, true}, {1176.0f, false, 255, false}, {526.0f, true, 225, false},
        {1102.0f, false, 225, false},
    };
    for (const ReachCase& c : cases) {
        resetAllRecords();
        newGame(gameState);
        gameState.chapter = 1;
        gameState.mapPhase = MapPhasePlay;
        gameState.dialogueActive = 0;
        gameState.room = 2;
        resetPlayer();
        resetHotspots();
        Actor& apparition = c.byA ? gameState.apparitionA : gameState.apparitionB;
        apparition = Actor{};
        apparition.alpha = c.alpha;
        apparition.flag = c.alpha == 255 ? 1 : 0;
        playerState.body.x = c.x;
        updateChapterOneRoom();
        EXPECT_EQ(gameState.grabState, c.seized ? (c.byA ? 1 : 2) : 0) << "x " << c.x;
    }
}

TEST(Pursuit, SeizureByAPlacesHerUnderIt)
{
    seizeInRoomTwo();
    ASSERT_EQ(gameState.grabState, GrabByApparitionA);
    EXPECT_EQ(playerState.body.x, 526.0f);
    EXPECT_EQ(gameState.scrollX, 46.0f);
    EXPECT_EQ(playerState.motion, MotionCaught);
    EXPECT_EQ(playerState.facingLeft, 0);
    EXPECT_EQ(gameState.catchCount, 1);
    EXPECT_EQ(progressMarks.eventMarks[0], 1);
    EXPECT_TRUE(heardVoice());
    const int32_t alphaA = gameState.apparitionA.alpha;
    const int32_t alphaB = gameState.apparitionB.alpha;
    holdTicks(50);
    EXPECT_EQ(gameState.apparitionA.alpha, alphaA);  // nothing blinks while she is held
    EXPECT_EQ(gameState.apparitionB.alpha, alphaB);
    EXPECT_EQ(gameState.catchIcons[0].alpha, 255);
    EXPECT_EQ(gameState.catchIcons[1].alpha, 0);
}

TEST(Pursuit, SeizureByBPlacesHerUnderIt)
{
    startNewGame();
    playOpening();
    goToRoom(2);
    walkSafelyTo(1020.0f);
    for (int guard = 0; guard < 1000 && gameState.apparitionB.flag == 0; ++guard)
        holdTicks(1);
    walkRightUntilSeized();
    ASSERT_EQ(gameState.grabState, GrabByApparitionB);
    EXPECT_EQ(playerState.body.x, 1102.0f);
    EXPECT_EQ(gameState.scrollX, 622.0f);
    EXPECT_EQ(playerState.motion, MotionCaught);
    EXPECT_EQ(gameState.catchCount, 1);
}

// She walked in holding Right, which counts on the seizure tick; then one key
// per tick, Right first, counts every tick and the 21st press frees her.
TEST(Pursuit, AlternatingKeysOnConsecutiveTicksFreeHer)
{
    seizeInRoomTwo();
    ASSERT_EQ(gameState.struggle.frameTicks, 1);
    for (int press = 2; press <= 20; ++press)
        holdTicks(1, {press % 2 == 0 ? DIK_RIGHT : DIK_LEFT});
    EXPECT_EQ(gameState.struggle.frameTicks, 20);
    EXPECT_EQ(playerState.motion, MotionCaught);
    holdTicks(1, {DIK_LEFT});
    EXPECT_EQ(gameState.grabState, GrabFree);
    EXPECT_EQ(playerState.motion, MotionIdle);
    EXPECT_EQ(playerState.picture, 0);
    EXPECT_EQ(gameState.struggle.frameTicks, 0);
    EXPECT_EQ(gameState.apparitionA.timer, 1);
    EXPECT_EQ(gameState.apparitionA.flag, 0);
    EXPECT_EQ(gameState.catchCount, 1);
    holdTicks(17);
    EXPECT_EQ(gameState.apparitionA.alpha, 0);
    EXPECT_EQ(playerState.body.x, 526.0f);  // still in reach, but it is gone
    holdTicks(3, {DIK_LEFT});
    EXPECT_EQ(playerState.body.x, 522.0f);
    EXPECT_EQ(gameState.grabState, GrabFree);

    takeDoor(1300.0f);  // the catch goes with her into room 3
    EXPECT_EQ(gameState.room, 3);
    EXPECT_EQ(gameState.catchCount, 1);
    EXPECT_EQ(gameState.catchIcons[0].alpha, 255);
}

TEST(Pursuit, HoldingOneKeyFreesNobody)
{
    seizeInRoomTwo();
    holdTicks(1);
    holdTicks(100, {DIK_RIGHT});  // the first key counts on two turns
    EXPECT_EQ(gameState.struggle.frameTicks, 2);
    holdTicks(100, {DIK_LEFT});   // then once per turn
    EXPECT_EQ(gameState.struggle.frameTicks, 3);
    EXPECT_EQ(gameState.grabState, GrabByApparitionA);
    EXPECT_EQ(playerState.motion, MotionCaught);

    // From a fresh struggle, a Right right after the first Left does not count.
    gameState.struggle = Actor{};
    actionFlags = ActionFlags{};
    actionFlags.leftHeld = 1;
    updateStruggle();
    actionFlags = ActionFlags{};
    actionFlags.rightHeld = 1;
    updateStruggle();
    EXPECT_EQ(gameState.struggle.frameTicks, 1);
    EXPECT_EQ(gameState.struggle.timer, 1);
}

// Caught once and never freed: the seizure and the ends of stages 0 and 2
// make three catches; the animation runs out, the map fades to the game-over
// screen, and its retry starts the chapter again in room 0.
TEST(Pursuit, ThreeCatchesEndInGameOverAndRetry)
{
    seizeInRoomTwo();
    hotspots[11].state = 1;  // as if the hint had been read
    int ticks = 0;
    for (; ticks < 1000 && gameState.mapPhase != 15; ++ticks)
        holdTicks(1);
    ASSERT_EQ(gameState.mapPhase, MapPhaseGameOverFade);
    EXPECT_EQ(gameState.catchCount, CatchLimit);
    EXPECT_EQ(playerState.body.timer, 6);
    EXPECT_EQ(playerState.picture, 37);
    EXPECT_GT(ticks, 600);
    holdTicks(25);
    EXPECT_EQ(gameState.popupId, 0);
    EXPECT_EQ(gameState.fadeAlpha, 250);
    holdTicks(1);
    EXPECT_EQ(gameState.fadeAlpha, 255);
    EXPECT_EQ(gameState.popupId, 1);
    EXPECT_EQ(gameOverScreen.cgPicture, 2);
    EXPECT_EQ(gameOverScreen.screenAlpha, 255);
    EXPECT_EQ(progressMarks.gameOverMarks[1], 1);
    EXPECT_EQ(soundRequestLog, std::vector<std::string>{"music 3"});
    for (const Actor& icon : gameState.catchIcons)
        EXPECT_EQ(icon.alpha, 255);

    holdTicks(25);
    pressKey(DIK_Z);  // still fading in: ignored
    EXPECT_EQ(gameOverScreen.stage, 1);
    pressKey(DIK_X);  // cancel moves on from the picture
    EXPECT_EQ(gameOverScreen.stage, 2);
    EXPECT_EQ(gameOverScreen.caption.flag, 3);
    pressKey(DIK_Z);  // the caption is still coming in
    holdTicks(24);
    EXPECT_EQ(gameOverScreen.caption.mode, 135);
    EXPECT_EQ(gameOverScreen.caption.timer, 0);
    pressKey(DIK_Z);
    EXPECT_EQ(gameOverScreen.caption.timer, 1);
    EXPECT_EQ(gameOverScreen.selection, 1);
    pressKey(DIK_DOWN);
    EXPECT_EQ(gameOverScreen.selection, 2);
    pressKey(DIK_UP);
    EXPECT_EQ(gameOverScreen.selection, 1);
    holdTicks(1, {DIK_Z});
    EXPECT_EQ(soundRequestLog, (std::vector<std::string>{"effect 1", "music 1"}));
    EXPECT_EQ(gameState.popupId, 0);
    EXPECT_EQ(gameState.room, 0);
    EXPECT_EQ(gameState.chapter, 1);
    EXPECT_EQ(gameState.catchCount, 0);
    EXPECT_EQ(gameState.grabState, GrabFree);
    EXPECT_EQ(gameState.fadeAlpha, 255);
    EXPECT_EQ(playerState.motion, MotionIdle);
    EXPECT_EQ(playerState.body.x, 80.0f);
    EXPECT_EQ(hotspotCount, HotspotSourceRows);
    EXPECT_EQ(hotspots[11].state, 0);
    for (const Actor& icon : gameState.catchIcons)
        EXPECT_EQ(icon.alpha, 0);
    expectFadeInToPlay();
}

// A seizure with two catches already made is always fatal: no struggle.
TEST(Pursuit, SeizureAtTwoCatchesCannotBeEscaped)
{
    startNewGame();
    playOpening();
    goToRoom(2);
    gameState.catchCount = 2;
    walkRightUntilSeized();
    EXPECT_EQ(gameState.catchCount, CatchLimit);
    for (int press = 0; press < 40; ++press)
        holdTicks(1, {press % 2 == 0 ? DIK_LEFT : DIK_RIGHT});
    EXPECT_EQ(gameState.struggle.frameTicks, 0);
    EXPECT_EQ(gameState.grabState, GrabByApparitionA);
}
