// The input script of the headless runner and of --record: lines of
// "COUNT TOKEN...", each holding its input for COUNT ticks. Tokens are key
// names without "DIK_", "LMB" (left button held) and "@X,Y" (the cursor at
// client pixel X, Y from this line on); "#" starts a comment. A first line
// "# seed N" gives the seed the run used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/input/polled_input.h"

namespace platform::headless {

struct InputLine {
    uint32_t count = 0;
    uint8_t keysDown[256] = {};  // 1 = held
    bool leftDown = false;
    bool movesCursor = false;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
};

// A whole script, checked. Its text is kept as it was read and each input
// line is parsed again when the feed comes to it, so a script holds little
// more memory than its file (a parsed line is 270 bytes, most script lines
// a few).
struct InputScript {
    bool hasSeed = false;
    uint32_t seed = 0;
    std::string text;
    uint64_t tickCount = 0;  // the ticks all its lines hold together
};

// One line without its line break. isInput is false for blank and comment
// lines. False with error set (no line number) when the line is malformed.
bool parseInputLine(std::string_view text, bool& isInput, InputLine& line, std::string& error);

// "# seed N" (any spacing): true with the seed.
bool parseSeedComment(std::string_view text, uint32_t& seed);

// Checks every line of script.text and sets the seed and the tick count.
// False with error "line N: ..." at the first bad line.
bool checkInputScript(InputScript& script, std::string& error);

// A whole script from bytes: the text taken, then checked.
bool parseInputScript(const uint8_t* bytes, size_t size, InputScript& script, std::string& error);

// The next input line of a checked script from offset at on, which moves
// past it. False after the last.
bool nextScriptLine(const InputScript& script, size_t& at, InputLine& line);

// A line back in the script's format: "3 Z LMB @10,20".
std::string formatInputLine(const InputLine& line);

// Collects the input of every tick, merging runs of identical ticks.
struct InputRecording {
    std::vector<InputLine> lines;
    bool anyTick = false;
    int32_t lastCursorX = 0;
    int32_t lastCursorY = 0;
};
void recordTick(InputRecording& recording, const PolledInput& input);
std::string recordingText(const InputRecording& recording, uint32_t seed);

}  // namespace platform::headless
