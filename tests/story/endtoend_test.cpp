#include <gtest/gtest.h>

#include <string>

#include "input/input.h"
#include "records/game_state.h"
#include "story/script.h"
#include "support/scenario.h"
#include "support/tick_driver.h"

// The first tick at which `holds` is true of the state, or -1.
template <typename Holds>
static int firstTick(const ScenarioRun& run, Holds holds)
{
    for (const nlohmann::json& state : run.states)
        if (holds(state))
            return state["tick"].get<int>();
    return -1;
}

static const nlohmann::json& stateAt(const ScenarioRun& run, int tick)
{
    return run.states.at(static_cast<size_t>(tick - 1));
}

// The program as a player runs it: title, the opening read line by line,
// room 0's right edge, room 1's middle door, and straight into the first
// apparition of room 2; never freed, she is caught three times, the
// game-over screen comes and its retry goes back to room 0.
TEST(EndToEnd, CaughtThreeTimesThenRetry)
{
    std::string script = "300\n1 Z\n60\n";
    for (int line = 0; line < 27; ++line)
        script += "45\n1 Z\n";
    script += "641 RIGHT\n41\n361 RIGHT\n1 Z\n42\n300 RIGHT\n1000\n";
    script += "1 Z\n40\n1 Z\n10\n1 Z\n60\n";
    const ScenarioRun run = runScenario(script, 4300);
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    const int seized = firstTick(run, [](const nlohmann::json& s) { return s["game"]["grabState"] == 1; });
    ASSERT_GT(seized, 0);
    const nlohmann::json& held = stateAt(run, seized);
    EXPECT_EQ(held["game"]["room"], 2);
    EXPECT_EQ(held["player"]["body"]["x"], 526.0);
    EXPECT_EQ(held["game"]["scrollX"], 46.0);
    EXPECT_EQ(held["game"]["catchCount"], 1);

    const int opened = firstTick(run, [](const nlohmann::json& s) { return s["game"]["popupId"] == 1; });
    ASSERT_GT(opened, seized);
    const nlohmann::json& over = stateAt(run, opened);
    EXPECT_EQ(over["game"]["catchCount"], 3);
    EXPECT_EQ(over["game"]["mapPhase"], 15);
    EXPECT_EQ(over["gameOver"]["cgPicture"], 2);
    EXPECT_EQ(over["sounds"], nlohmann::json::array({"music 3"}));
    EXPECT_EQ(over["progressMarks"]["gameOverMarks"][1], 1);

    const int retried = firstTick(run, [&](const nlohmann::json& s) {
        return s["tick"].get<int>() > opened && s["game"]["popupId"] == 0;
    });
    ASSERT_GT(retried, opened);
    const nlohmann::json& again = stateAt(run, retried);
    EXPECT_EQ(again["game"]["room"], 0);
    EXPECT_EQ(again["game"]["catchCount"], 0);
    EXPECT_EQ(again["player"]["body"]["x"], 80.0);
    EXPECT_EQ(again["sounds"], nlohmann::json::array({"effect 1", "music 1"}));
    const nlohmann::json& last = run.states.back();
    EXPECT_EQ(last["currentScene"], 2);
    EXPECT_EQ(last["game"]["mapPhase"], 1);
    EXPECT_EQ(last["game"]["fadeAlpha"], 0);
}

// A play-through to the closing line, played in process with every tick's
// input recorded, then replayed by the binary from program start: the title
// is started on tick 301, switches to the game on tick 318, and the game's
// first tick is 319.
TEST(EndToEnd, ReplayedPlayThroughReachesTheClosingLine)
{
    std::string script;
    startNewGame();
    recordInputTo(&script);
    playOpening();
    goToRoom(3);
    walkSafelyTo(1800.0f);
    pressKey(DIK_Z);
    confirmLine();
    walkSafelyTo(200.0f);
    pressKey(DIK_Z);
    holdTicks(20);
    recordInputTo(nullptr);
    ASSERT_EQ(gameState.scriptLine, 30);

    const int switchTick = 318;
    const ScenarioRun run = runScenario("300\n1 Z\n17\n" + script, switchTick + recordedTicks);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(firstTick(run, [](const nlohmann::json& s) { return s["currentScene"] == 2; }), switchTick);
    EXPECT_GT(firstTick(run, [](const nlohmann::json& s) { return s["game"]["room"] == 3; }), switchTick);
    const nlohmann::json& last = run.states.back();
    EXPECT_EQ(last["game"]["room"], 3);
    EXPECT_EQ(last["game"]["scriptLine"], 30);
    EXPECT_EQ(last["game"]["dialogueActive"], 1);
    EXPECT_EQ(last["game"]["typedChars"], 17);
    EXPECT_EQ(last["game"]["catchCount"], 0);
    EXPECT_EQ(last["player"]["body"]["x"], 200.0);
    EXPECT_EQ(last["hotspots"][11]["state"], 1);
}
