/*
 * Turns the command line into a RunOptions. parseOptions splits each argument at its equals sign,
 * tries it as a flag through applyFlag, and otherwise has takesValue confirm the name before
 * applyValue stores the value. The first error ends the parse, and options may then be partly
 * filled. Arguments are applied from left to right, so a repeated option overrides its earlier
 * value, except that screenshots add up.
 */
#include "lib/options/options.h"

#include <iterator>
#include <string_view>

namespace platform {

// The player's options first, then those for tests, replays and timing.
static const char* const helpText =
    "usage: gloamhall [options]\n"
    "Playing:\n"
    "  --fullscreen           start in desktop full screen (Alt+Enter or F11 toggles it)\n"
    "  --windowed             start in a window (the default)\n"
    "  --scale MODE           picture scaling in the window: aspect, integer or stretch\n"
    "  --filter MODE          scaling filter: nearest or linear\n"
    "  --vsync                present in step with the display; the ticks stay at 66.7 per second\n"
    "  --data DIR             the game data directory (holds pic/ and sound/)\n"
    "  --save DIR             the save directory (holds system/system.rec)\n"
    "  --record FILE          write the input of every tick as a replayable script\n"
    "  --resume FILE          replay a recorded script as fast as it goes, then play on from where it ends\n"
    "  --help                 this text\n"
    "  --version              the program's version\n"
    "Tests and replays:\n"
    "  --headless             no window, no sound device; ticks run back to back\n"
    "  --ticks N              exit 0 after N ticks\n"
    "  --seed N               the random generator's one seeding uses N\n"
    "  --input FILE           the input of each tick from a script (- : standard input, lockstep)\n"
    "  --state FILE           after every tick one JSON line of the game's state (- : standard output)\n"
    "  --frame-hash           add frameHash (FNV-1a of the back buffer) to each state line\n"
    "  --screenshot T:FILE    after tick T, the back buffer as a PNG (may be repeated)\n"
    "  --timedemo             time every tick and print ticks per second, tick times and peak memory at the end;\n"
    "                         with --input FILE the replay runs headless and ends with the script\n";

std::string optionsHelp() { return helpText; }

// Needs a limit of at least 9, or the subtraction below would wrap. The largest 64-bit number has
// 20 digits, so longer texts are refused, leading zeros included.
static bool parseNumber(std::string_view text, uint64_t limit, uint64_t& value)
{
    if (text.empty() || text.size() > 20)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        // Tested before multiplying, because with a limit of UINT64_MAX the product itself could
        // wrap. For the limit 4294967295 and value 429496729, a next digit 5 gives 429496729 and
        // passes, while 6 gives 429496728 and is refused.
        if (value > (limit - static_cast<uint64_t>(c - '0')) / 10)
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

static bool parseScreenshot(std::string_view text, Screenshot& shot)
{
    // The first colon ends the tick, so the path may hold more of them: "5:C:\a.png" is tick 5 and
    // "C:\a.png".
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 == text.size())
        return false;
    shot.path = std::string(text.substr(colon + 1));
    // Ticks count from 1 here, so 0 is refused though it parses.
    return parseNumber(text.substr(0, colon), UINT64_MAX, shot.tick) && shot.tick > 0;
}

// Applies one option with its value (when it takes one).
static bool applyValue(std::string_view name, std::string_view value, RunOptions& options, std::string& error)
{
    uint64_t number = 0;
    const std::string text(value);
    if (name == "--ticks") {
        options.hasTicks = parseNumber(value, UINT64_MAX, options.ticks);
        if (!options.hasTicks)
            error = "--ticks needs a whole number, not '" + text + "'";
    } else if (name == "--seed") {
        options.hasSeed = parseNumber(value, UINT32_MAX, number);
        // The cast loses nothing, as parseNumber held the number to 32 bits.
        options.seed = static_cast<uint32_t>(number);
        if (!options.hasSeed)
            error = "--seed needs a whole number from 0 to 4294967295, not '" + text + "'";
    } else if (name == "--screenshot") {
        Screenshot shot;
        if (parseScreenshot(value, shot))
            options.screenshots.push_back(shot);
        else
            error = "--screenshot needs TICK:FILE.png with a tick from 1, not '" + text + "'";
    } else if (name == "--scale") {
        // Stored before it is checked; a wrong word sets error, and the false result tells the
        // caller not to use the options.
        options.window.scale = text;
        if (value != "aspect" && value != "integer" && value != "stretch")
            error = "--scale takes aspect, integer or stretch, not '" + text + "'";
    } else if (name == "--filter") {
        options.window.filter = text;
        if (value != "nearest" && value != "linear")
            error = "--filter takes nearest or linear, not '" + text + "'";
    } else if (value.empty()) {
        // Reached by the options that take a path. Those above it are tested first, so an empty
        // value gets their own, more exact message.
        error = std::string(name) + " needs a non-empty value";
    } else if (name == "--input") {
        options.inputPath = text;
    } else if (name == "--state") {
        options.statePath = text;
    } else if (name == "--record") {
        options.recordPath = text;
    } else if (name == "--resume") {
        options.resumePath = text;
    } else if (name == "--data") {
        options.dataDir = text;
    } else {
        // This last branch is --save by elimination: takesValue let only names from valueNames
        // through. A name added there needs its own branch above, or its value would end up as the
        // save directory.
        options.saveDir = text;
    }
    // The error text is also the success flag, so error must be empty when parsing starts: text
    // left from before would make a good value fail.
    return error.empty();
}

// The options that take no value, and those that take one.
static const char* const flagNames[] = {"--help",       "--version",  "--headless", "--frame-hash",
                                        "--fullscreen", "--windowed", "--vsync",    "--timedemo"};
// The order is free here, unlike that of flagNames, which applyFlag matches by index.
static const char* const valueNames[] = {"--ticks", "--seed",   "--input",  "--state", "--screenshot", "--data",
                                         "--save",  "--record", "--resume", "--scale", "--filter"};

std::vector<std::string> optionNames()
{
    std::vector<std::string> names(std::begin(flagNames), std::end(flagNames));
    names.insert(names.end(), std::begin(valueNames), std::end(valueNames));
    return names;
}

// Sets the flag flagNames[i] stands for; the later of --fullscreen and
// --windowed wins.
static bool applyFlag(std::string_view name, RunOptions& options)
{
    // Holds the value beside the pointer because two flags share one field: --fullscreen sets it
    // and --windowed clears it.
    struct Setting {
        bool* flag;
        bool value;
    };
    const Setting settings[] = {
        {&options.help, true},      {&options.version, true},           {&options.headless, true},
        {&options.frameHash, true}, {&options.window.fullscreen, true}, {&options.window.fullscreen, false},
        {&options.window.vsync, true}, {&options.timedemo, true}};
    // Catches a flag added to one list alone. It cannot see a different order, so a new flag must
    // take the same place in both.
    static_assert(sizeof settings / sizeof settings[0] == std::size(flagNames));
    for (size_t i = 0; i < std::size(flagNames); ++i) {
        if (name == flagNames[i]) {
            *settings[i].flag = settings[i].value;
            return true;
        }
    }
    return false;
}

static bool takesValue(std::string_view name)
{
    for (const char* known : valueNames)
        if (name == known)
            return true;
    return false;
}

bool parseOptions(int argc, const char* const* argv, RunOptions& options, std::string& error,
                  const WindowOptions& windowDefaults)
{
    // Reset before the defaults go in, so nothing stays from an earlier parse and the arguments
    // override windowDefaults.
    options = RunOptions{};
    options.window = windowDefaults;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only the first equals sign splits: "--data=a=b" gives the value "a=b". Without one, name
        // is the whole argument.
        const size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        // A flag written with a value, such as "--vsync=1", is not tried as a flag and ends as an
        // unknown option.
        if (equals == std::string_view::npos && applyFlag(name, options))
            continue;
        if (!takesValue(name)) {
            error = "unknown option '" + std::string(argument) + "' (see --help)";
            return false;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, so "--input -" works and "--save
            // --vsync" names a directory "--vsync". Moving i keeps the loop from reading it as an
            // option.
            value = argv[++i];
        } else {
            error = std::string(name) + " needs a value";
            return false;
        }
        if (!applyValue(name, value, options, error))
            return false;
    }
    // Decided after the loop, so --timedemo and --input may come in either order.
    if (options.timedemo && !options.inputPath.empty())
        options.headless = true;  // a timed replay runs as fast as it can
    return true;
}

}  // namespace platform
