/*
 * Turns a script of input lines into one input per tick. loadInputFile takes in a whole file and
 * checks it before the run; nextTickInput then holds each line for its count of ticks and fetches
 * another once remaining is zero, from the stream when one is set, else from the loaded text. The
 * cursor lives in the feed and so outlasts lines that do not move it, while keys and button come
 * from the current line alone.
 */
#include "platform/headless/input_feed.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace platform::headless {

constexpr size_t MaxScriptBytes = 256u << 20;
constexpr size_t MaxLineBytes = 64u << 10;

bool loadInputFile(const std::string& path, InputFeed& feed, std::string& error)
{
    std::FILE* file = openStream(path, "rb");
    if (file == nullptr) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    // Read straight into the script's text, sized up front when the file
    // says how long it is, so the file is held once.
    std::string& text = feed.script.text;
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode))
        text.reserve(std::min(static_cast<size_t>(info.st_size), MaxScriptBytes + 1));
    char chunk[65536];
    size_t got = 0;
    // Stops soon after the limit is passed, so an oversized file is refused without being read
    // whole, also when it is a pipe whose length is not known beforehand.
    while (text.size() <= MaxScriptBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || text.size() > MaxScriptBytes) {
        error = path + (failed ? ": cannot be read" : ": larger than 256 MiB");
        return false;
    }
    std::string why;
    if (!checkInputScript(feed.script, why)) {
        error = path + ": " + why;
        return false;
    }
    feed.hasSeed = feed.script.hasSeed;
    feed.seed = feed.script.seed;
    return true;
}

// One line of the stream without its line break; false at the end.
static bool readStreamLine(InputFeed& feed, std::string& text, std::string& error)
{
    text.clear();
    int c = 0;
    while ((c = std::fgetc(feed.stream)) != EOF && c != '\n') {
        // Tested before the byte is added, so a line of exactly 65536 bytes still passes. The line
        // is not yet counted here, hence the + 1 in the message.
        if (text.size() >= MaxLineBytes || c == 0) {
            error = "standard input: line " + std::to_string(feed.streamLineNumber + 1) +
                    (c == 0 ? ": holds a zero byte" : ": longer than 65536 bytes");
            return false;
        }
        text += static_cast<char>(c);
    }
    // A last line without a line break still counts as a line; the stream is over only when
    // nothing came before its end.
    if (c == EOF && text.empty())
        return false;
    ++feed.streamLineNumber;
    return true;
}

// Fetches the next input line of the stream into feed.current.
static bool readStreamInput(InputFeed& feed, bool& gotLine, std::string& error)
{
    gotLine = false;
    std::string text;
    while (!feed.streamEnded) {
        if (!readStreamLine(feed, text, error)) {
            feed.streamEnded = true;
            // A false from readStreamLine means either the end or a bad line, and only the error
            // text tells them apart, so error must be empty when the caller passes it in.
            return error.empty();
        }
        // The seed is looked for in the first line alone; a match is used up here and is not taken
        // as input.
        if (feed.streamLineNumber == 1 && parseSeedComment(text, feed.seed)) {
            feed.hasSeed = true;
            continue;
        }
        bool isInput = false;
        std::string why;
        if (!parseInputLine(text, isInput, feed.current, why)) {
            error = "standard input: line " + std::to_string(feed.streamLineNumber) + ": " + why;
            return false;
        }
        if (isInput) {
            gotLine = true;
            return true;
        }
    }
    return true;
}

bool nextTickInput(InputFeed& feed, PolledInput& input, std::string& error)
{
    while (feed.remaining == 0) {
        bool gotLine = false;
        if (feed.stream != nullptr) {
            if (!readStreamInput(feed, gotLine, error))
                return false;
        } else {
            gotLine = nextScriptLine(feed.script, feed.scriptAt, feed.current);
        }
        if (!gotLine) {
            // The cursor stays where it last was. Holding the empty line for one tick brings every
            // later tick back here with the same result.
            feed.current = InputLine{};  // after the last line nothing is held
            feed.remaining = 1;
            break;
        }
        if (feed.current.movesCursor) {
            feed.cursorX = feed.current.cursorX;
            feed.cursorY = feed.current.cursorY;
        }
        feed.remaining = feed.current.count;
    }
    // At least 1 at this point, so the unsigned count cannot wrap: a line with a count of 3 serves
    // this tick and leaves 2.
    --feed.remaining;
    for (int k = 0; k < 256; ++k)
        input.keys[k] = feed.current.keysDown[k] ? 0x80 : 0x00;
    input.cursorX = feed.cursorX;
    input.cursorY = feed.cursorY;
    input.leftDown = feed.current.leftDown;
    return true;
}

}  // namespace platform::headless
