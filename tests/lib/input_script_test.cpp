// The input script format, parsed and written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/input/input_script.h"
#include "lib/keys/keynames.h"

namespace {

using platform::headless::InputLine;
using platform::headless::InputScript;

// Passes the text's size along with its bytes, so a zero byte inside the text reaches the parser
// and does not end it.
bool parse(const std::string& text, InputScript& script, std::string& error)
{
    return platform::headless::parseInputScript(reinterpret_cast<const uint8_t*>(text.data()), text.size(), script,
                                                error);
}

// The input lines of a checked script, in order, as the feed meets them.
std::vector<InputLine> linesOf(const InputScript& script)
{
    std::vector<InputLine> lines;
    // The position is kept by the caller: nextScriptLine moves it on with each line and returns
    // false after the last, which ends the loop.
    size_t at = 0;
    for (InputLine line; platform::headless::nextScriptLine(script, at, line);)
        lines.push_back(line);
    return lines;
}

TEST(InputScript, LinesHoldTheirKeysButtonAndCursor)
{
    InputScript script;
    std::string error;
    // One text covers a seed comment, a line of spaces only, a trailing comment, a CR LF ending,
    // lower-case names and a last line without a newline.
    ASSERT_TRUE(parse("# seed 42\n40\n  \n1 Z   # confirm\r\n300 right lshift\n1 @900,475 LMB\n2 @-3,-4", script,
                      error))
        << error;
    EXPECT_TRUE(script.hasSeed);
    EXPECT_EQ(script.seed, 42u);
    // 40 + 1 + 300 + 1 + 2; the seed line and the blank line add no ticks.
    EXPECT_EQ(script.tickCount, 344u);
    const std::vector<InputLine> lines = linesOf(script);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].count, 40u);
    EXPECT_EQ(lines[1].keysDown[44], 1);  // Z
    EXPECT_EQ(lines[2].count, 300u);
    EXPECT_EQ(lines[2].keysDown[205], 1);  // RIGHT
    EXPECT_EQ(lines[2].keysDown[42], 1);   // LSHIFT
    EXPECT_TRUE(lines[3].leftDown);
    EXPECT_TRUE(lines[3].movesCursor);
    EXPECT_EQ(lines[3].cursorX, 900);
    EXPECT_EQ(lines[3].cursorY, 475);
    EXPECT_FALSE(lines[2].movesCursor);
    EXPECT_EQ(lines[4].cursorX, -3);
    EXPECT_EQ(lines[4].cursorY, -4);
}

TEST(InputScript, MalformedLinesAreRejectedWithTheirNumber)
{
    // The bad lines are an unknown key, a cursor with no comma or nothing after it, a count of
    // 2^32, one more than 32 bits hold, and a line without a count. In the second text the bad
    // line is number 3, so blank lines count in the numbering.
    const char* bad[][2] = {{"1 Z\n1 NOSUCHKEY", "line 2"},  {"1 Z\n\n1 @1", "line 3"},
                            {"4294967296 Z", "line 1"},       {"1 @1,", "line 1"},
                            {"1 LMB\nfoo\n", "line 2"}};
    for (const auto& c : bad) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(parse(c[0], script, error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
    InputScript script;
    std::string error;
    // The length must be given: 4 bytes for the first line and 5 for the second. Built from the
    // literal alone, the string would stop at the zero byte.
    const std::string withZero("1 Z\n1 \0X\n", 9);
    EXPECT_FALSE(parse(withZero, script, error));
    EXPECT_NE(error.find("line 2: holds a zero byte"), std::string::npos) << error;
}

TEST(KeyNames, EveryNamedCodeRoundTrips)
{
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string_view name = platform::keyNameForCode(code);
        // Codes without a name are passed over; every name found must lead back to the code it
        // came from, so two codes cannot share one.
        if (name.empty())
            continue;
        ++named;
        EXPECT_EQ(platform::keyCodeForName(name), code) << name;
    }
    EXPECT_GT(named, 140);  // the whole DirectInput table, not only the game's keys
    const std::pair<const char*, int> known[] = {{"ESCAPE", 1}, {"W", 17}, {"RETURN", 28}, {"A", 30},
                                                 {"S", 31},     {"D", 32}, {"Z", 44},      {"X", 45},
                                                 {"UP", 200},   {"LEFT", 203}, {"RIGHT", 205}, {"DOWN", 208},
                                                 {"NUMPADENTER", 156}, {"F12", 88}, {"pgdn", 209}};
    for (const auto& [name, code] : known)
        EXPECT_EQ(platform::keyCodeForName(name), code) << name;
    // LMB is a word of the script format but not a key, so the key table must not know it.
    EXPECT_EQ(platform::keyCodeForName("LMB"), -1);
    EXPECT_EQ(platform::keyCodeForName(""), -1);
}

TEST(InputRecording, RunsMergeAndTheTextParsesBack)
{
    platform::headless::InputRecording recording;
    platform::PolledInput idle;
    idle.cursorX = 10;
    idle.cursorY = 20;
    platform::PolledInput confirm = idle;
    confirm.keys[44] = 0x80;
    platform::PolledInput moved = confirm;
    moved.cursorX = 11;
    moved.leftDown = true;
    for (const platform::PolledInput* tick : {&idle, &idle, &idle, &confirm, &moved, &moved, &idle})
        platform::headless::recordTick(recording, *tick);
    const std::string text = platform::headless::recordingText(recording, 7);
    // Seven ticks become runs of 3, 1, 2 and 1. The cursor is written only where it differs from
    // the line before: Z keeps 10,20 and leaves it out, while the last line has to state it again
    // after 11,20.
    EXPECT_EQ(text, "# seed 7\n3 @10,20\n1 Z\n2 Z LMB @11,20\n1 @10,20\n");
    InputScript script;
    std::string error;
    ASSERT_TRUE(parse(text, script, error)) << error;
    EXPECT_EQ(script.seed, 7u);
    const std::vector<InputLine> lines = linesOf(script);
    ASSERT_EQ(lines.size(), 4u);
    // Formatting a parsed line gives the same text again, so recordings survive a trip through the
    // parser.
    EXPECT_EQ(platform::headless::formatInputLine(lines[2]), "2 Z LMB @11,20");
}

}  // namespace
