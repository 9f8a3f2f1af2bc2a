/*
 * Checks what starting a new game and restarting a chapter do to the game's records, and how one
 * frame tick moves between the map, the menu, the game-over screen and the title. The reset tests
 * fill the records with odd values, run the resets, and compare the results with tables of
 * expected fields. The tick tests work on the global records instead: a fixture puts them in a
 * known state, a test sets the few fields it needs, and a draw capture shows which picture banks
 * the tick used. Since those globals are shared, each test begins by resetting them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "frontend/menu.h"
#include "gfx/device.h"
#include "input/input.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "shell/scene.h"
#include "story/game_over.h"
#include "support/draw_capture.h"
#include "support/tick_driver.h"
#include "world/hotspots.h"
#include "world/resets.h"

namespace {

// Gives the ten fields consecutive values: base 10 yields 10.5 to 13.5 for the floats and 14 to 19
// for the integers. Callers space their bases ten apart, so a value copied from the wrong actor or
// field shows up.
Actor dirtyActor(int base)
{
    const float f = static_cast<float>(base);
    return {f + 0.5f, f + 1.5f, f + 2.5f, f + 3.5f, base + 4, base + 5, base + 6, base + 7, base + 8, base + 9};
}

// Every field non-zero and different from its reset value.
GameState dirtyGame()
{
    GameState g;
    g.fadeAlpha = 77;
    g.mapPhase = 6;
    g.scrollX = 123.25f;
    g.room = 3;
    g.chapter = 4;
    // Must be 2 because both lower values are reset results: newGame sets 1 and restartChapter
    // sets 0.
    g.dialogueActive = 2;
    g.textRect = {1, 2, 3, 4};
    g.scriptLine = 9;
    g.typedChars = 17;
    g.struggle = dirtyActor(10);
    g.catchCount = 2;
    // Bases 20, 30 and 40, which leaves 50 free for the glow.
    for (int i = 0; i < 3; ++i)
        g.catchIcons[i] = dirtyActor(20 + 10 * i);
    g.popupId = 1;
    g.menuOpen = 1;
    g.menuIconHover = 1;
    g.glow = dirtyActor(50);
    g.banner = dirtyActor(60);
    g.apparitionA = dirtyActor(70);
    g.apparitionB = dirtyActor(80);
    g.grabState = GrabByApparitionB;
    g.ghost = dirtyActor(90);
    g.menuPage = 3;
    return g;
}

// Starts from a default Actor and lets the callback change it, so an expected value names only the
// fields that differ from the defaults.
Actor actorWith(const std::function<void(Actor&)>& set)
{
    Actor a;
    set(a);
    return a;
}

// Uses EXPECT throughout, so one run reports all the fields that differ. Floats are compared
// exactly.
void expectActor(const Actor& got, const Actor& want, const char* name)
{
    EXPECT_EQ(got.x, want.x) << name;
    EXPECT_EQ(got.y, want.y) << name;
    EXPECT_EQ(got.speed, want.speed) << name;
    EXPECT_EQ(got.velocity, want.velocity) << name;
    EXPECT_EQ(got.alpha, want.alpha) << name;
    EXPECT_EQ(got.frame, want.frame) << name;
    EXPECT_EQ(got.frameTicks, want.frameTicks) << name;
    EXPECT_EQ(got.timer, want.timer) << name;
    EXPECT_EQ(got.mode, want.mode) << name;
    EXPECT_EQ(got.flag, want.flag) << name;
}

// A number field and its value after newGame and after restartChapter
// (nullopt: kept from before).
struct NumberRow {
    const char* name;
    // A double holds any float or 32-bit integer exactly, so one column serves both kinds of field
    // without rounding.
    std::function<double(const GameState&)> get;
    std::optional<double> afterNew;
    std::optional<double> afterRestart;
};

// One expected actor is enough here, since both resets must leave the same value.
struct ActorRow {
    const char* name;
    // Returns a reference, so the lambdas in the table spell out their return type; without it
    // they would return a copy, and the reference would dangle.
    std::function<const Actor&(const GameState&)> get;
    Actor afterBoth;
};

// A field missing from this table goes unchecked. One added here also needs a value in dirtyGame
// that differs from its reset value, or the row proves nothing.
const NumberRow numberRows[] = {
    {"fadeAlpha", [](const GameState& g) { return g.fadeAlpha; }, 255, std::nullopt},
    {"mapPhase", [](const GameState& g) { return g.mapPhase; }, 0, 0},
    {"scrollX", [](const GameState& g) { return g.scrollX; }, 0, 0},
    {"room", [](const GameState& g) { return g.room; }, 0, std::nullopt},
    {"chapter", [](const GameState& g) { return g.chapter; }, std::nullopt, std::nullopt},
    {"dialogueActive", [](const GameState& g) { return g.dialogueActive; }, 1, 0},
    {"textRect.left", [](const GameState& g) { return g.textRect.left; }, 0, 0},
    {"textRect.top", [](const GameState& g) { return g.textRect.top; }, 0, 0},
    {"textRect.right", [](const GameState& g) { return g.textRect.right; }, 0, 0},
    {"textRect.bottom", [](const GameState& g) { return g.textRect.bottom; }, 0, 0},
    {"scriptLine", [](const GameState& g) { return g.scriptLine; }, 0, 0},
    {"typedChars", [](const GameState& g) { return g.typedChars; }, 0, 0},
    {"catchCount", [](const GameState& g) { return g.catchCount; }, 0, 0},
    {"popupId", [](const GameState& g) { return g.popupId; }, 0, 0},
    {"menuOpen", [](const GameState& g) { return g.menuOpen; }, 0, 0},
    {"menuIconHover", [](const GameState& g) { return g.menuIconHover; }, 0, 0},
    {"grabState", [](const GameState& g) { return g.grabState; }, 0, 0},
    {"menuPage", [](const GameState& g) { return g.menuPage; }, 0, 0},
};

const ActorRow actorRows[] = {
    {"struggle", [](const GameState& g) -> const Actor& { return g.struggle; }, Actor{}},
    {"catchIcons[0]", [](const GameState& g) -> const Actor& { return g.catchIcons[0]; }, Actor{}},
    {"catchIcons[1]", [](const GameState& g) -> const Actor& { return g.catchIcons[1]; }, Actor{}},
    {"catchIcons[2]", [](const GameState& g) -> const Actor& { return g.catchIcons[2]; }, Actor{}},
    {"glow", [](const GameState& g) -> const Actor& { return g.glow; }, actorWith([](Actor& a) { a.alpha = 255; })},
    {"banner", [](const GameState& g) -> const Actor& { return g.banner; }, actorWith([](Actor& a) { a.x = 10.0f; })},
    {"apparitionA", [](const GameState& g) -> const Actor& { return g.apparitionA; }, Actor{}},
    {"apparitionB", [](const GameState& g) -> const Actor& { return g.apparitionB; },
     actorWith([](Actor& a) {
         // The two apparitions do not start alike: A goes back to plain defaults, while B starts
         // partly visible with its timer at 1.
         a.alpha = 150;
         a.timer = 1;
     })},
    {"ghost", [](const GameState& g) -> const Actor& { return g.ghost; },
     actorWith([](Actor& a) { a.velocity = 1.0f; })},
};

// Changes the globals that lie outside GameState, so a test can tell whether a reset touched them.
void dirtyPlayerAndHotspots()
{
    playerState.body = dirtyActor(100);
    playerState.picture = 5;
    playerState.motion = MotionCaught;
    playerState.facingLeft = 1;
    for (Hotspot& row : hotspots)
        row = {7, 7, 7, 7, 7, 7.0f, 7.0f};
    hotspotCount = 40;
}

void expectPlayerReset()
{
    const Actor body = actorWith([](Actor& a) {
        a.x = 80.0f;
        a.speed = 2.0f;
    });
    expectActor(playerState.body, body, "body");
    EXPECT_EQ(playerState.picture, 0);
    EXPECT_EQ(playerState.motion, MotionIdle);
    EXPECT_EQ(playerState.facingLeft, 0);
}

void expectHotspotsAtStart()
{
    // The ASSERT leaves only this helper, not the calling test; it keeps a wrong count from adding
    // a failure for each row.
    ASSERT_EQ(hotspotCount, HotspotSourceRows);
    for (int i = 0; i < HotspotSourceRows; ++i) {
        EXPECT_EQ(hotspots[i].active, hotspotSource[i].active) << i;
        EXPECT_EQ(hotspots[i].state, hotspotSource[i].state) << i;
        EXPECT_EQ(hotspots[i].id, hotspotSource[i].id) << i;
        EXPECT_EQ(hotspots[i].xMin, hotspotSource[i].xMin) << i;
        EXPECT_EQ(hotspots[i].xMax, hotspotSource[i].xMax) << i;
    }
}

// Both resets start from copies of the same dirty state. The order matters: restartChapter also
// resets the global heroine and hotspots, so the check that newGame left them alone has to come
// before it.
TEST(GameStateResets, NewGameAndRestartChapterFieldByField)
{
    resetAllRecords();
    const GameState before = dirtyGame();
    GameState fresh = before;
    GameState restarted = before;
    dirtyPlayerAndHotspots();
    newGame(fresh);
    EXPECT_EQ(playerState.motion, MotionCaught);  // newGame leaves the heroine and the hotspots alone
    EXPECT_EQ(hotspotCount, 40);
    restartChapter(restarted);
    for (const NumberRow& row : numberRows) {
        // An empty expectation falls back to the value before the reset. After restartChapter, for
        // example, fadeAlpha must still be 77 and room 3, while newGame must turn them into 255
        // and 0.
        EXPECT_EQ(row.get(fresh), row.afterNew.value_or(row.get(before))) << "newGame " << row.name;
        EXPECT_EQ(row.get(restarted), row.afterRestart.value_or(row.get(before))) << "restartChapter " << row.name;
    }
    for (const ActorRow& row : actorRows) {
        expectActor(row.get(fresh), row.afterBoth, row.name);
        expectActor(row.get(restarted), row.afterBoth, row.name);
    }
    expectPlayerReset();
    expectHotspotsAtStart();
}

// The table test shows a fade of 77 surviving a restart; this covers the other end, where 0 must
// not be turned into the 255 of a new game.
TEST(GameStateResets, RestartKeepsAClearFade)
{
    resetAllRecords();
    gameState.fadeAlpha = 0;
    gameState.room = 0;
    restartChapter(gameState);
    EXPECT_EQ(gameState.fadeAlpha, 0);
}

class GameSceneTick : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        holdForNextPoll({});
        currentScene = SceneGame;
        newGame(gameState);
        // Set after newGame, which leaves the chapter as it finds it.
        gameState.chapter = 1;
    }
    // Lets go of the keys, so that an Escape held by one test does not reach the next.
    void TearDown() override { holdForNextPoll({}); }
};

TEST_F(GameSceneTick, FirstTickResetsTheHeroineAndTheHotspots)
{
    dirtyPlayerAndHotspots();
    // With this at 0 the tick takes the first-entry step, which does the resets and then sets it
    // to 1.
    sceneInitialised = 0;
    frameTick();
    EXPECT_EQ(sceneInitialised, 1);
    EXPECT_EQ(gfxDevice.presentCount, 1);
    expectHotspotsAtStart();
    EXPECT_EQ(playerState.facingLeft, 0);
}

TEST_F(GameSceneTick, MenuOpenedByTheMapUpdatesFromTheNextTick)
{
    frameTick();  // first-entry step
    // Set only after the first-entry tick, so that step cannot disturb the state the test needs.
    gameState.mapPhase = MapPhasePlay;
    gameState.dialogueActive = 0;
    gameState.fadeAlpha = 0;
    holdForNextPoll({{DIK_ESCAPE}});
    {
        DrawCapture capture;
        frameTick();
        ASSERT_EQ(gameState.menuOpen, 1);
        EXPECT_EQ(menuScreen.screenAlpha, 0);  // the menu's update has not run yet
        EXPECT_TRUE(capture.drew(gamemapBank));
    }
    // The second tick must advance the menu's fade but leave the map's phase alone, as the open
    // menu holds the map still.
    const int32_t phase = gameState.mapPhase;
    frameTick();
    EXPECT_GT(menuScreen.screenAlpha, 0);
    EXPECT_EQ(gameState.mapPhase, phase);
}

TEST_F(GameSceneTick, GameOverOpenedByTheMapUpdatesFromTheNextTick)
{
    frameTick();
    gameState.room = 2;
    gameState.mapPhase = MapPhaseGameOverFade;
    // Close enough to 255 for a single tick to finish the fade and open the screen.
    gameState.fadeAlpha = 250;
    {
        // The scope ends this capture before the next tick, so the map drawn here is not counted
        // in the second capture, which must not see it.
        DrawCapture capture;
        frameTick();
        ASSERT_EQ(gameState.popupId, 1);
        EXPECT_EQ(gameOverScreen.screenAlpha, 255);  // as the opening left it
        EXPECT_TRUE(capture.drew(gamemapBank));
        EXPECT_FALSE(capture.drew(cgBank));
    }
    DrawCapture capture;
    frameTick();
    EXPECT_LT(gameOverScreen.screenAlpha, 255);
    EXPECT_TRUE(capture.drew(cgBank));
    EXPECT_FALSE(capture.drew(gamemapBank));
}

TEST_F(GameSceneTick, LeavingTheGameOverScreenStillDrawsIt)
{
    frameTick();
    gameState.popupId = 1;
    gameOverScreen.stage = 3;  // fading out to the title
    // Near the end of the fade, so this one tick both switches to the title scene and still has to
    // draw the game-over picture.
    gameOverScreen.screenAlpha = 250;
    DrawCapture capture;
    frameTick();
    EXPECT_EQ(currentScene, SceneTitle);
    EXPECT_TRUE(capture.drew(cgBank));
    EXPECT_FALSE(capture.drew(gamemapBank));
}

}  // namespace
