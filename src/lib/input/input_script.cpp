/*
 * Reads input scripts and writes them. checkInputScript goes through the text once for errors, the
 * seed and the tick total; nextScriptLine then parses the same text again from an offset its
 * caller keeps. Both passes use parseInputLine, so a line that passed the check cannot fail during
 * play. In the other direction recordTick gathers polled ticks into merged lines, and
 * recordingText prints them in the form the parser takes.
 */
#include "lib/input/input_script.h"

#include <cstring>

#include "lib/keys/keynames.h"

namespace platform::headless {

// The carriage return counts as a blank, so files with Windows line ends parse like others; the
// line feed is taken off by takeLine before.
static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next blank-separated token from at on, which moves past it; empty at
// the end. Lines are parsed without allocating: a script is parsed twice,
// once when it is checked and once as it plays.
static std::string_view nextToken(std::string_view text, size_t& at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    const size_t start = at;
    while (at < text.size() && !isSpace(text[at]))
        ++at;
    return text.substr(start, at - start);
}

// Decimal digits only, at most limit.
static bool parseUnsigned(std::string_view text, uint64_t limit, uint64_t& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        // The limit is tested after the multiplication. That cannot overflow, as value was at most
        // limit before it and the limits passed in this file fit in 32 bits.
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > limit)
            return false;
    }
    return true;
}

static bool parseSigned(std::string_view text, int32_t& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    // Both signs are held to 1073741824, which fits int32_t either way. A lone minus sign leaves
    // an empty text and is refused.
    if (!parseUnsigned(negative ? text.substr(1) : text, 1u << 30, magnitude))
        return false;
    value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

static bool parseCursor(std::string_view token, InputLine& line)
{
    const size_t comma = token.find(',');
    if (comma == std::string_view::npos)
        return false;
    // The caller has seen the @ at index 0. In "@10,20" the comma is at 3, so X is the two
    // characters from 1 and Y the rest; a second comma would fall into Y and fail as a non-digit.
    return parseSigned(token.substr(1, comma - 1), line.cursorX) && parseSigned(token.substr(comma + 1), line.cursorY);
}

static std::string quoted(std::string_view token)
{
    std::string text = "'";
    for (const char c : token)
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text + "'";
}

bool parseInputLine(std::string_view text, bool& isInput, InputLine& line, std::string& error)
{
    // Cleared first because callers reuse one line: keys of the line before must not stay held.
    line = InputLine{};
    isInput = false;
    // The comment is cut before tokens are split, so "3 Z#x" still holds Z. Without a # the whole
    // text is kept.
    const std::string_view input = text.substr(0, text.find('#'));
    size_t at = 0;
    const std::string_view first = nextToken(input, at);
    if (first.empty())
        return true;
    uint64_t count = 0;
    if (!parseUnsigned(first, UINT32_MAX, count)) {
        error = "the tick count " + quoted(first) + " is not a whole number from 0 to 4294967295";
        return false;
    }
    line.count = static_cast<uint32_t>(count);
    for (std::string_view token = nextToken(input, at); !token.empty(); token = nextToken(input, at)) {
        // Only the first token is a count; after it digits are key names, so "3 1" holds the key 1
        // for three ticks.
        const int code = token[0] == '@' ? -1 : keyCodeForName(token);
        if (token[0] == '@') {
            if (!parseCursor(token, line)) {
                error = "bad cursor " + quoted(token) + " (expected @X,Y)";
                return false;
            }
            line.movesCursor = true;
        } else if (code >= 0) {
            line.keysDown[code] = 1;
        } else if (token == "LMB" || token == "lmb") {
            line.leftDown = true;
        } else {
            error = "unknown key name " + quoted(token);
            return false;
        }
    }
    isInput = true;
    return true;
}

// Takes "# seed 7" and "#seed 7", but not "#seed7" or anything with a further token after the
// number. When it returns false, seed is left as it was.
bool parseSeedComment(std::string_view text, uint32_t& seed)
{
    size_t at = 0;
    const std::string_view first = nextToken(text, at);
    std::string_view number;
    if (first == "#" && nextToken(text, at) == "seed")
        number = nextToken(text, at);
    else if (first == "#seed")
        number = nextToken(text, at);
    uint64_t value = 0;
    if (number.empty() || !nextToken(text, at).empty() || !parseUnsigned(number, UINT32_MAX, value))
        return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

// The line of text that starts at offset at, without its line break; at
// moves to the start of the next.
static std::string_view takeLine(std::string_view text, size_t& at)
{
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // After a last line without a break, at lands on the text's size, which ends the callers'
    // loops; a final break adds no empty line.
    at = end < text.size() ? end + 1 : end;
    return line;
}

bool checkInputScript(InputScript& script, std::string& error)
{
    script.hasSeed = false;
    script.tickCount = 0;
    const std::string_view text = script.text;
    size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        const std::string_view lineText = takeLine(text, at);
        // Tested here because parseInputLine would let a zero byte inside a comment pass.
        if (lineText.find('\0') != std::string_view::npos) {
            error = "line " + std::to_string(number) + ": holds a zero byte";
            return false;
        }
        if (number == 1 && parseSeedComment(lineText, script.seed)) {
            script.hasSeed = true;
            continue;
        }
        bool isInput = false;
        InputLine line;
        std::string why;
        if (!parseInputLine(lineText, isInput, line, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        script.tickCount += isInput ? line.count : 0;
    }
    return true;
}

bool parseInputScript(const uint8_t* bytes, size_t size, InputScript& script, std::string& error)
{
    script = InputScript{};
    script.text.assign(reinterpret_cast<const char*>(bytes), size);
    return checkInputScript(script, error);
}

bool nextScriptLine(const InputScript& script, size_t& at, InputLine& line)
{
    // The script was checked: every line parses, and the seed line is a comment.
    while (at < script.text.size()) {
        // takeLine moves at before the line is parsed, so blank and comment lines are passed over
        // and the next call goes on after the line returned.
        bool isInput = false;
        std::string unused;
        if (parseInputLine(takeLine(script.text, at), isInput, line, unused) && isInput)
            return true;
    }
    return false;
}

std::string formatInputLine(const InputLine& line)
{
    std::string text = std::to_string(line.count);
    // Keys come out in code order under their main names, so a line read with LALT is written with
    // LMENU.
    for (int k = 0; k < 256; ++k) {
        if (line.keysDown[k]) {
            text += ' ';
            text += keyNameForCode(k);
        }
    }
    if (line.leftDown)
        text += " LMB";
    if (line.movesCursor) {
        text += " @";
        text += std::to_string(line.cursorX);
        text += ',';
        text += std::to_string(line.cursorY);
    }
    return text;
}

// The count is left out: it is what merging changes.
static bool sameInput(const InputLine& a, const InputLine& b)
{
    return a.leftDown == b.leftDown && a.movesCursor == b.movesCursor && a.cursorX == b.cursorX &&
           a.cursorY == b.cursorY && std::memcmp(a.keysDown, b.keysDown, sizeof a.keysDown) == 0;
}

void recordTick(InputRecording& recording, const PolledInput& input)
{
    InputLine line;
    line.count = 1;
    // A key without a name is dropped, since a script line has no way to write it.
    for (int k = 0; k < 256; ++k)
        line.keysDown[k] = (input.keys[k] & 0x80) != 0 && !keyNameForCode(k).empty() ? 1 : 0;
    line.leftDown = input.leftDown;
    // The first tick states its cursor even at 0,0, so a replay does not depend on where the
    // pointer starts.
    line.movesCursor = !recording.anyTick || input.cursorX != recording.lastCursorX ||
                       input.cursorY != recording.lastCursorY;
    line.cursorX = input.cursorX;
    line.cursorY = input.cursorY;
    recording.anyTick = true;
    recording.lastCursorX = input.cursorX;
    recording.lastCursorY = input.cursorY;
    InputLine* previous = recording.lines.empty() ? nullptr : &recording.lines.back();
    // A cursor move opens a new line, but still ticks after it may join that line, so the copy
    // drops its move before comparing. Three ticks with Z held and the cursor resting at 10,20
    // become "3 Z @10,20". A full count starts a new line instead of wrapping to 0.
    if (previous != nullptr && !line.movesCursor && previous->count < UINT32_MAX) {
        InputLine held = *previous;
        held.movesCursor = false;
        if (sameInput(held, line)) {
            ++previous->count;
            return;
        }
    }
    recording.lines.push_back(line);
}

std::string recordingText(const InputRecording& recording, uint32_t seed)
{
    // Has to stay the first line, the one place where checkInputScript looks for a seed.
    std::string text = "# seed " + std::to_string(seed) + "\n";
    for (const InputLine& line : recording.lines)
        text += formatInputLine(line) + "\n";
    return text;
}

}  // namespace platform::headless
