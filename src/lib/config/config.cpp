/*
 * Turns the settings text into a PortConfig and back, and applies the key bindings to a keyboard
 * table. Reading goes line by line: the comment is cut off, the name is split from the value, and
 * readEntry() hands the value to the reader for its type. Those readers write their target only
 * when the whole value is good, which is how a bad line leaves the earlier setting in place. Bound
 * keys are known by their index, shared by boundKeyCodes, bindingEntries and KeyBindings::sources.
 */
#include "lib/config/config.h"

#include <string>

#include "lib/keys/keynames.h"

namespace platform {

// LEFT, RIGHT, UP, DOWN, RETURN, Z, ESCAPE, X.
const std::array<uint8_t, BoundKeyCount> boundKeyCodes = {0xCB, 0xCD, 0xC8, 0xD0, 0x1C, 0x2C, 0x01, 0x2D};

namespace {

// Must stay in the order of boundKeyCodes: a name's index here selects both the key code and the
// source list.
const char* const bindingEntries[BoundKeyCount] = {"key_left",  "key_right", "key_up",     "key_down",
                                                   "key_enter", "key_z",     "key_escape", "key_x"};
constexpr size_t MaxKeysPerBinding = 16;
constexpr int MinWindowSide = 64;
constexpr int MaxWindowSide = 16384;

// The result is a view into text, so it lives no longer than text does. Taking '\r' as a blank
// lets files with Windows line ends read the same.
std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    // A text of blanks alone must stop here, as substr() throws when it starts at npos.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Only A to Z change, whatever the locale; other bytes pass through.
std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool readBool(std::string_view value, bool& flag)
{
    const std::string word = lowered(value);
    if (word == "yes" || word == "true" || word == "on" || word == "1")
        flag = true;
    else if (word == "no" || word == "false" || word == "off" || word == "0")
        flag = false;
    else
        return false;
    return true;
}

bool readSide(std::string_view value, int& side)
{
    // Five digits keep number at 99999 or less, so the sum below cannot overflow. Leading zeros
    // count as digits: 00640 is read as 640, while 000640 is refused.
    if (value.empty() || value.size() > 5)
        return false;
    int number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number < MinWindowSide || number > MaxWindowSide)
        return false;
    side = number;
    return true;
}

// Names are parted by blanks or commas. In "J, SPACE" the comma ends J at 1, the blank at 2 gives
// an empty piece that is skipped, and SPACE starts at 3.
bool readKeyList(std::string_view value, std::vector<uint8_t>& keys)
{
    std::vector<uint8_t> read;
    size_t start = 0;
    while (start < value.size()) {
        const size_t end = std::min(value.find_first_of(" \t,", start), value.size());
        if (end > start) {
            const int code = keyCodeForName(value.substr(start, end - start));
            // One unknown name or a seventeenth key refuses the whole list; keys is untouched
            // because the codes gather in read first.
            if (code <= 0 || code > 255 || read.size() == MaxKeysPerBinding)
                return false;
            read.push_back(static_cast<uint8_t>(code));
        }
        start = end + 1;
    }
    if (read.empty())
        return false;
    keys = read;
    return true;
}

bool readChoice(std::string_view value, std::initializer_list<const char*> choices, std::string& setting)
{
    const std::string word = lowered(value);
    for (const char* choice : choices) {
        if (word == choice) {
            // Stores the lower-case word, so the setting always has one of the listed spellings.
            setting = word;
            return true;
        }
    }
    return false;
}

// One "name = value" entry; false with what it takes when the value is bad.
bool readEntry(std::string_view name, std::string_view value, PortConfig& config, std::string& takes)
{
    for (int key = 0; key < BoundKeyCount; ++key) {
        if (name == bindingEntries[key]) {
            takes = "key names (as in input scripts: LEFT, RETURN, J, SPACE, ...)";
            return readKeyList(value, config.bindings.sources[key]);
        }
    }
    // takes is set before the names it describes are tried, so a refused value returns with the
    // right text for the warning.
    takes = "yes or no";
    if (name == "fullscreen")
        return readBool(value, config.fullscreen);
    if (name == "vsync")
        return readBool(value, config.vsync);
    if (name == "pause_on_focus_loss")
        return readBool(value, config.pauseOnFocusLoss);
    takes = "a whole number from " + std::to_string(MinWindowSide) + " to " + std::to_string(MaxWindowSide);
    if (name == "window_width")
        return readSide(value, config.windowWidth);
    if (name == "window_height")
        return readSide(value, config.windowHeight);
    takes = "aspect, integer or stretch";
    if (name == "scale")
        return readChoice(value, {"aspect", "integer", "stretch"}, config.scale);
    takes = "nearest or linear";
    if (name == "filter")
        return readChoice(value, {"nearest", "linear"}, config.filter);
    // An empty takes tells the caller that the name is unknown, as opposed to a bad value.
    takes.clear();
    return false;
}

// The line without its comment ('#' or ';' to the end) and outer blanks.
std::string_view contentOfLine(std::string_view line)
{
    // The comment goes first, so that blanks before it are trimmed too: "vsync = yes  # note"
    // becomes "vsync = yes". A value can therefore never contain '#' or ';'.
    return trimmed(line.substr(0, line.find_first_of("#;")));
}

}  // namespace

KeyBindings defaultKeyBindings()
{
    KeyBindings bindings;
    for (int key = 0; key < BoundKeyCount; ++key)
        bindings.sources[key] = {boundKeyCodes[key]};
    return bindings;
}

void readConfigText(std::string_view text, const std::string& fileName, PortConfig& config,
                    std::vector<std::string>& warnings)
{
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        // The last line may lack its newline: find() then gives npos, min() turns it into the
        // text's size, and start moves past the end.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = contentOfLine(text.substr(start, end - start));
        start = end + 1;
        // Counted before any line is skipped, so that warnings give the line number an editor
        // shows.
        ++lineNumber;
        if (content.empty() || content.front() == '[')  // blank, comment or a section header
            continue;
        const std::string where = fileName + " line " + std::to_string(lineNumber) + ": ";
        const size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            warnings.push_back(where + "not NAME = VALUE; ignored");
            continue;
        }
        // The first '=' splits the line and names match in any case. An entry given twice takes
        // the later good value, and an empty value is refused by every reader.
        const std::string name = lowered(trimmed(content.substr(0, equals)));
        const std::string_view value = trimmed(content.substr(equals + 1));
        std::string takes;
        if (readEntry(name, value, config, takes))
            continue;
        if (takes.empty())
            warnings.push_back(where + "unknown entry '" + name + "'; ignored");
        else
            warnings.push_back(where + name + " takes " + takes + ", not '" + std::string(value) +
                               "'; keeping its default");
    }
}

std::string defaultConfigText()
{
    // Scale, filter and window size are taken from here, but the yes and no values below are
    // written out and must be changed together with PortConfig.
    const PortConfig defaults;
    std::string text =
        "# gloamhall's window settings. Lines are NAME = VALUE; '#' starts a comment.\n"
        "# The command line overrides them; the volumes are kept elsewhere, in the\n"
        "# game's own settings file.\n"
        "\n"
        "# Start in desktop full screen (Alt+Enter or F11 toggles it): yes or no.\n"
        "fullscreen = no\n"
        "# How the picture fills the window: aspect, integer or stretch.\n"
        "scale = " + defaults.scale + "\n"
        "# The scaling filter: nearest or linear.\n"
        "filter = " + defaults.filter + "\n"
        "# Present in step with the display (needs a GPU renderer): yes or no.\n"
        "vsync = no\n"
        "# The window's size, remembered when the window closes.\n"
        "window_width = " + std::to_string(defaults.windowWidth) + "\n"
        "window_height = " + std::to_string(defaults.windowHeight) + "\n"
        "# While the window has no focus no tick runs and the sound is paused.\n"
        "pause_on_focus_loss = yes\n"
        "\n"
        "# The keys that hold each of the game's keys, by name as in input scripts\n"
        "# (LEFT, RETURN, SPACE, J, NUMPAD4, ...), separated by spaces. A key given\n"
        "# to another keeps its own meaning unless its own line changes it; W, A, S\n"
        "# and D always walk and choose as well.\n";
    for (int key = 0; key < BoundKeyCount; ++key)
        text += std::string(bindingEntries[key]) + " = " + std::string(keyNameForCode(boundKeyCodes[key])) + "\n";
    return text;
}

// name must be given in lower case, since the file's names are lowered before the comparison and
// name is not.
std::string withConfigEntry(const std::string& text, std::string_view name, std::string_view value)
{
    const std::string line = std::string(name) + " = " + std::string(value);
    size_t found = std::string::npos;
    size_t foundEnd = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = contentOfLine(std::string_view(text).substr(start, end - start));
        const size_t equals = content.find('=');
        if (equals != std::string_view::npos && lowered(trimmed(content.substr(0, equals))) == name) {
            // Keeps the last match, the line that readConfigText() lets win; changing an earlier
            // one would have no effect.
            found = start;
            foundEnd = end;
        }
        start = end + 1;
    }
    if (found != std::string::npos)
        return text.substr(0, found) + line + text.substr(foundEnd);
    const bool endsLine = text.empty() || text.back() == '\n';
    return text + (endsLine ? "" : "\n") + line + "\n";
}

// Works in two passes because a bound key may also be a source for another. With Z and X swapped,
// writing Z at once would make X read the new Z instead of the key really held.
void applyKeyBindings(const KeyBindings& bindings, uint8_t keys[256])
{
    uint8_t held[BoundKeyCount] = {};
    for (int key = 0; key < BoundKeyCount; ++key)
        for (const uint8_t source : bindings.sources[key])
            held[key] |= keys[source] & 0x80;
    for (int key = 0; key < BoundKeyCount; ++key)
        keys[boundKeyCodes[key]] = held[key];
}

}  // namespace platform
