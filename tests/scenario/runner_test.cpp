// The headless runner through its command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so callers notice it through their own
// checks, such as a minimum size or an expected first line.
std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Runner, EveryTickWritesOneStateLineWithTheListedKeys)
{
    const ScenarioRun run = runScenario("", 3);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u);
    // The lists check only that a name is present, not its value, so a renamed or dropped field
    // fails here with the key in the message.
    const char* topKeys[] = {"tick",        "currentScene",  "sceneInitialised", "bootPhase",   "logoAlpha",
                             "titleAlpha",  "titlePhase",    "titleStartRequested", "presents", "input",
                             "actionFlags", "game",          "player",           "hotspots",    "menuScreen",
                             "optionsScreen", "gameOver",    "audioSettings",    "progressMarks", "sounds"};
    const char* gameKeys[] = {"fadeAlpha",  "mapPhase",  "scrollX",  "room",          "chapter",     "dialogueActive",
                              "textRect",   "scriptLine", "typedChars", "struggle",   "catchCount",  "catchIcons",
                              "popupId",    "menuOpen",  "menuIconHover", "glow",     "banner",      "apparitionA",
                              "apparitionB", "grabState", "ghost",    "menuPage"};
    const char* actorKeys[] = {"x", "y", "speed", "velocity", "alpha", "frame", "frameTicks", "timer", "mode", "flag"};
    const char* flagKeys[] = {"downHeld",    "leftHeld",       "rightHeld",    "upPressed",
                              "downPressed", "confirmPressed", "cancelPressed"};
    for (size_t i = 0; i < run.states.size(); ++i) {
        const nlohmann::json& state = run.states[i];
        // Ticks count from 1, so the line at index 0 must carry tick 1.
        EXPECT_EQ(state["tick"], i + 1);
        for (const char* key : topKeys)
            EXPECT_TRUE(state.contains(key)) << key;
        for (const char* key : gameKeys)
            EXPECT_TRUE(state["game"].contains(key)) << key;
        for (const char* key : actorKeys)
            EXPECT_TRUE(state["player"]["body"].contains(key)) << key;
        for (const char* key : flagKeys)
            EXPECT_TRUE(state["actionFlags"].contains(key)) << key;
        for (const char* key : {"cursorX", "cursorY", "leftButtonDown", "leftClick"})
            EXPECT_TRUE(state["input"].contains(key)) << key;
        EXPECT_EQ(state["game"]["catchIcons"].size(), 3u);
        // The hash is written only on request, and this run was not given --frame-hash.
        EXPECT_FALSE(state.contains("frameHash"));
    }
}

TEST(Runner, ScriptedKeyIsPressedOnExactlyItsTick)
{
    // The comment line takes no tick, the bare 2 idles through ticks 1 and 2, and "1 Z" covers
    // tick 3. Ticks 4 to 6 lie past the end of the script and must be idle as well.
    const ScenarioRun run = runScenario("# two idle ticks, then Z\n2\n1 Z\n", 6, {"--frame-hash"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(run.states.size(), 6u);
    for (const nlohmann::json& state : run.states) {
        EXPECT_EQ(state["actionFlags"]["confirmPressed"], state["tick"] == 3 ? 1 : 0) << state["tick"];
        EXPECT_EQ(state["frameHash"].get<std::string>().size(), 16u);
    }
}

TEST(Runner, CursorAndButtonHoldFromTheirLine)
{
    // A cursor position stays until another line moves it, while the button is down only for the
    // ticks of the line that names it. The last line asks for -20,5000, which is clamped to 0,720.
    const ScenarioRun run = runScenario("1 @900,475\n2 LMB\n1 @-20,5000\n", 5);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(run.states.size(), 5u);
    // A row holds cursorX, cursorY, leftButtonDown and leftClick for one tick. The button is down
    // on ticks 2 and 3 but clicks only on tick 2, because a click is the change from up to down.
    // Tick 5 is past the script and keeps the last cursor position.
    const int want[][4] = {{900, 475, 0, 0}, {900, 475, 1, 1}, {900, 475, 1, 0}, {0, 720, 0, 0}, {0, 720, 0, 0}};
    for (size_t i = 0; i < 5; ++i) {
        const nlohmann::json& in = run.states[i]["input"];
        EXPECT_EQ(in["cursorX"], want[i][0]) << i;
        EXPECT_EQ(in["cursorY"], want[i][1]) << i;
        EXPECT_EQ(in["leftButtonDown"], want[i][2]) << i;
        EXPECT_EQ(in["leftClick"], want[i][3]) << i;
    }
}

TEST(Runner, MalformedScriptNamesTheLineAndExitsTwo)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {{"1 Z\n2 FOO\n", "line 2: unknown key name 'FOO'"},
                          {"Z\n", "line 1: the tick count 'Z'"},
                          {"5\n-1 Z\n", "line 2: the tick count '-1'"},
                          {"1 @5\n", "line 1: bad cursor '@5'"},
                          {"\n\n1 @1,2,3\n", "line 3: bad cursor"},
                          {"99999999999 Z\n", "line 1: the tick count"}};
    for (const Case& c : cases) {
        const ScenarioRun run = runScenario(c.script, 3);
        EXPECT_EQ(run.exitStatus, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A script file is checked as a whole before tick 1: in the first case the good line "1 Z"
        // still yields no state.
        EXPECT_TRUE(run.states.empty()) << c.script;
    }
}

TEST(Runner, BadCommandLinesNameTheOptionAndExitTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* named;
    };
    // The cases go from an unknown option through a missing value to values of the wrong form. The
    // last one is well formed by itself but depends on another option, so its message has to name
    // both.
    const Case cases[] = {{{"--headless", "--bogus"}, "--bogus"}, {{"--ticks"}, "--ticks"},
                          {{"--ticks", "ten"}, "--ticks"},        {{"--seed", "-4"}, "--seed"},
                          {{"--screenshot", "5"}, "--screenshot"}, {{"--scale", "huge"}, "--scale"},
                          {{"--input", "x.txt"}, "--input needs --headless"}};
    for (const Case& c : cases) {
        const ScenarioRun run = runGloamhall(c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(Runner, HelpListsEveryOptionAndVersionPrintsIt)
{
    const ScenarioRun help = runGloamhall({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option : {"--headless", "--ticks", "--seed", "--input", "--state", "--frame-hash",
                               "--screenshot", "--data", "--save", "--record", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const ScenarioRun version = runGloamhall({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(version.out.rfind("gloamhall ", 0), 0u) << version.out;
}

TEST(Runner, MissingDataAndLostOutputExitOneNamingTheFile)
{
    const std::string empty = freshDirectory();
    const ScenarioRun noData = runGloamhall({"--headless", "--ticks", "1", "--data", empty});
    // Trouble with files gives status 1, which lets a caller tell it from the 2 of a bad command
    // line or script.
    EXPECT_EQ(noData.exitStatus, 1);
    EXPECT_NE(noData.err.find(empty), std::string::npos) << noData.err;
    // On Linux /dev/full opens normally and then refuses writes as if the disk were full. The
    // runner therefore has to check the outcome of its writes and not just of the opening.
    const ScenarioRun fullDisk = runScenario("", 3, {"--state", "/dev/full"});
    EXPECT_EQ(fullDisk.exitStatus, 1);
    EXPECT_NE(fullDisk.err.find("/dev/full"), std::string::npos) << fullDisk.err;
}

TEST(Runner, LockstepReadsALineOnlyWhenItIsNeeded)
{
    // The malformed last line is never read: the run ends before it is due.
    const std::string script = "1 Z\n# a comment\n2 RIGHT\nNOT A LINE\n";
    // The "-" after --input feeds the script through standard input, one line at a time. Element 4
    // is the tick count, which the second run below replaces by index, so new arguments must not
    // shift it.
    const std::vector<std::string> arguments = {"--headless", "--seed", "1", "--ticks", "3",
                                                "--input",    "-",      "--state", "-"};
    const ScenarioRun run = runGloamhall(arguments, script);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u);
    EXPECT_EQ(run.states[0]["actionFlags"]["confirmPressed"], 1);
    EXPECT_EQ(run.states[1]["actionFlags"]["rightHeld"], 1);
    // "2 RIGHT" covers ticks 2 and 3, so a run of three ticks needs no further line.
    EXPECT_EQ(run.states[2]["actionFlags"]["rightHeld"], 1);
    std::vector<std::string> longer = arguments;
    longer[4] = "4";
    const ScenarioRun bad = runGloamhall(longer, script);
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("line 4"), std::string::npos) << bad.err;
    // The states written before the bad line stay, in contrast to a script file, which is refused
    // before the first tick.
    EXPECT_EQ(bad.states.size(), 3u);
}

TEST(Runner, RecordingReplaysTheRunExactly)
{
    const std::string dir = freshDirectory();
    const std::string record = dir + "/run.txt";
    // The lines add up to 30+1+60+1+200+5+1+100 = 398 ticks, so the last 22 of the 420 run with no
    // line left, and the replay has to match there too.
    const std::string script = "30\n1 RETURN\n60 @300,200\n1 Z LMB\n200 RIGHT\n5 LEFT DOWN\n1 ESCAPE\n100 D\n";
    const ScenarioRun first = runScenario(script, 420, {"--seed", "987", "--record", record, "--frame-hash"});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    const std::string recorded = readFile(record);
    EXPECT_EQ(recorded.rfind("# seed 987\n", 0), 0u) << recorded.substr(0, 40);
    // No --seed is passed here, so only the recording's first line tells the replay about 987. It
    // also gets a save folder of its own under the fresh directory.
    const ScenarioRun replay = runGloamhall({"--headless", "--ticks", "420", "--data", GLOAMHALL_BUILD_DIR "/data",
                                             "--save", dir + "/save", "--input", record, "--state", "-",
                                             "--frame-hash"});
    ASSERT_EQ(replay.exitStatus, 0) << replay.err;
    ASSERT_EQ(replay.states.size(), first.states.size());
    // This stops at the first tick that differs, since a run that has diverged once would report a
    // mismatch on nearly all later ticks.
    for (size_t i = 0; i < first.states.size(); ++i)
        ASSERT_EQ(replay.states[i], first.states[i]) << "tick " << i + 1;
}

TEST(Runner, ScreenshotIsThePictureOfItsTick)
{
    const std::string dir = freshDirectory();
    // The option's value is a tick number, a colon and the file to write.
    const ScenarioRun run = runScenario("", 3, {"--screenshot", "2:" + dir + "/two.png"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string png = readFile(dir + "/two.png");
    // A PNG file opens with an 8-byte signature, then the length and type of its header chunk.
    // Width and height follow at bytes 16 and 20, so 24 bytes are the least that the reads below
    // need.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The cast to uint8_t comes first because char may be signed: a byte of 0xBF would otherwise
    // extend its sign over the higher bytes. For the width, 00 00 03 BF gives 3 * 256 + 191 = 959.
    const auto bigEndian = [&png](size_t at) {
        return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) |
               uint8_t(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 959u);
    EXPECT_EQ(bigEndian(20), 539u);

    const ScenarioRun unwritable = runScenario("", 3, {"--screenshot", "1:" + dir + "/no/such/dir/x.png"});
    EXPECT_EQ(unwritable.exitStatus, 1);
    EXPECT_NE(unwritable.err.find(dir + "/no/such/dir/x.png"), std::string::npos) << unwritable.err;
    // A picture that cannot be written on tick 1 does not end the run: all three states still
    // come, and only the exit status reports the loss.
    EXPECT_EQ(unwritable.states.size(), 3u);
}

// A script file lets the frames be hashed on helper threads while later
// ticks run; lockstep hashes each one before the next line is read. Every
// line, hash included, must be the same.
TEST(Runner, FrameHashesWaitedForAndHashedAheadAreTheSameOnEveryTick)
{
    const std::string dir = freshDirectory();
    const std::string script = "30\n1 RETURN\n60 @300,200\n1 Z LMB\n200 RIGHT\n5 LEFT DOWN\n1 ESCAPE\n100 D\n";
    const ScenarioRun ahead = runScenario(script, 420, {"--frame-hash"});
    const ScenarioRun lockstep =
        runGloamhall({"--headless", "--seed", "1", "--ticks", "420", "--data", GLOAMHALL_BUILD_DIR "/data", "--save",
                      dir + "/save", "--input", "-", "--state", "-", "--frame-hash"},
                     script);
    ASSERT_EQ(ahead.exitStatus, 0) << ahead.err;
    ASSERT_EQ(lockstep.exitStatus, 0) << lockstep.err;
    ASSERT_EQ(ahead.states.size(), 420u);
    ASSERT_EQ(lockstep.states.size(), 420u);
    int newFrames = 0;
    for (size_t i = 0; i < ahead.states.size(); ++i) {
        EXPECT_EQ(ahead.states[i], lockstep.states[i]) << "tick " << i + 1;
        // The first tick always counts as new, and testing i == 0 first keeps the index i - 1 from
        // wrapping around.
        newFrames += i == 0 || ahead.states[i]["frameHash"] != ahead.states[i - 1]["frameHash"] ? 1 : 0;
    }
    // Both kinds of tick are in the run: a new frame, and one repeating the last.
    EXPECT_GT(newFrames, 50);
    // Together the two bounds ask for at least 51 ticks of either kind out of 420.
    EXPECT_LT(newFrames, 370);
    fs::remove_all(dir);
}

TEST(Runner, LockstepAnswersEachStateBeforeTheNextLineIsRead)
{
    LockstepRun run({"--ticks", "4"});
    run.send("1 Z");
    // The next line is sent only after this state has come back, so a runner that read ahead or
    // held its output back could not answer here.
    EXPECT_EQ(run.nextState()["actionFlags"]["confirmPressed"], 1);
    // A comment line takes no tick: the state that follows the next line must be tick 2.
    run.send("# the driver saw tick 1");
    run.send("1 @900,475 LMB");
    const nlohmann::json second = run.nextState();
    EXPECT_EQ(second["tick"], 2);
    EXPECT_EQ(second["input"]["leftClick"], 1);
    run.send("1 RIGHT");
    EXPECT_EQ(run.nextState()["actionFlags"]["rightHeld"], 1);
    // The lines sent cover three of the four ticks asked for, and the run must still end with
    // status 0.
    EXPECT_EQ(run.finish(), 0);
}

}  // namespace
