// gloamhall.ini: its lines read over the defaults, bad lines named once and
// ignored, the window's size written back without touching other lines, and
// the bindings as the game's keyboard table sees them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lib/config/config.h"
#include "platform/config_file.h"
#include "platform/shell_run.h"
#include "support/scenario.h"

using platform::PortConfig;

namespace {

// These codes serve both as entries in a binding's source list and as indexes into the 256-byte
// key table.
constexpr uint8_t KeyLeft = 0xCB, KeyRight = 0xCD, KeyReturn = 0x1C, KeyZ = 0x2C, KeyX = 0x2D, KeyJ = 0x24,
                  KeySpace = 0x39;

// Parses text over a default-constructed config, so an entry that no line sets keeps its default.
// No file is opened: the name passed here only starts each warning.
PortConfig readConfig(const std::string& text, std::vector<std::string>& warnings)
{
    PortConfig config;
    platform::readConfigText(text, "gloamhall.ini", config, warnings);
    return config;
}

TEST(ConfigFile, GoodLinesSetTheirEntry)
{
    std::vector<std::string> warnings;
    const PortConfig config = readConfig("# a comment\n"
                                         "\n"
                                         "[window]\n"
                                         "fullscreen = yes\n"
                                         "  SCALE=Integer   ; trailing comment\n"
                                         "filter = linear\r\n"
                                         "vsync = on\n"
                                         "window_width = 1920\n"
                                         "window_height = 64\n"
                                         "pause_on_focus_loss = 0\n"
                                         "key_left = J, LEFT\n"
                                         "key_z = space\n"
                                         "vsync = false\n",  // the later line wins
                                         warnings);
    // The message is evaluated only when the check fails, that is when there is a warning, so
    // front() is never called on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(config.fullscreen);
    // Written as "  SCALE=Integer   ; trailing comment": indentation, case, missing spaces around
    // the sign and the comment must all make no difference.
    EXPECT_EQ(config.scale, "integer");
    // This line ends in \r\n, and the carriage return must not become part of the value.
    EXPECT_EQ(config.filter, "linear");
    EXPECT_FALSE(config.vsync);
    EXPECT_EQ(config.windowWidth, 1920);
    // 64 is the smallest size accepted; the next test has 63 refused.
    EXPECT_EQ(config.windowHeight, 64);
    EXPECT_FALSE(config.pauseOnFocusLoss);
    // A list keeps the order in which it was written, here J before LEFT.
    EXPECT_EQ(config.bindings.sources[0], (std::vector<uint8_t>{KeyJ, KeyLeft}));
    // A binding line replaces the default keys instead of adding to them, so space is the only
    // source left for key_z.
    EXPECT_EQ(config.bindings.sources[5], (std::vector<uint8_t>{KeySpace}));
    // No line names this binding, so it still has its default key.
    EXPECT_EQ(config.bindings.sources[1], (std::vector<uint8_t>{KeyRight}));
}

TEST(ConfigFile, EachBadLineWarnsOnceByNumberAndKeepsTheDefault)
{
    // Each warning is only a part of the expected message. The numbers probe the edges: 63 is one
    // below the range, and the twenty nines exceed 64 bits, so they must be refused and not
    // wrapped into some valid size.
    struct Case {
        std::string line;
        const char* warning;
    } cases[] = {
        {"fullscreen = maybe", "fullscreen takes yes or no, not 'maybe'"},
        {"scale = huge", "scale takes aspect, integer or stretch"},
        {"filter =", "filter takes nearest or linear, not ''"},
        {"window_width = 63", "window_width takes a whole number from 64 to 16384"},
        {"window_height = 99999999999999999999", "window_height takes a whole number"},
        {"window_width = -5", "window_width takes"},
        {"key_left = NOSUCHKEY", "key_left takes key names"},
        {"key_x = ,", "key_x takes key names"},
        {"colour = red", "unknown entry 'colour'"},
        {"just words", "not NAME = VALUE"},
        {std::string(100000, 'a'), "not NAME = VALUE"},
    };
    const PortConfig defaults;
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const PortConfig config = readConfig("vsync = yes\n" + c.line + "\npause_on_focus_loss = no\n",
                                             warnings);
        // ASSERT leaves the test here, so warnings[0] below is not read from an empty vector. The
        // message is cut to 40 characters because one case is a line of 100000 letters.
        ASSERT_EQ(warnings.size(), 1u) << c.line.substr(0, 40);
        // rfind from position 0 can match only at the start, so this checks a prefix.
        EXPECT_EQ(warnings[0].rfind("gloamhall.ini line 2: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        // The lines around it still count; the bad entry stays at its default.
        EXPECT_TRUE(config.vsync);
        EXPECT_FALSE(config.pauseOnFocusLoss);
        EXPECT_EQ(config.fullscreen, defaults.fullscreen);
        EXPECT_EQ(config.scale, defaults.scale);
        EXPECT_EQ(config.windowWidth, defaults.windowWidth);
        EXPECT_EQ(config.windowHeight, defaults.windowHeight);
        EXPECT_EQ(config.bindings.sources, defaults.bindings.sources);
    }
}

TEST(ConfigFile, TheDefaultTextReadsAsTheDefaults)
{
    std::vector<std::string> warnings;
    // Ties the text written for a new user to the defaults in the code: if one changes without the
    // other, a fresh file would alter the game's behaviour.
    const PortConfig config = readConfig(platform::defaultConfigText(), warnings);
    EXPECT_TRUE(warnings.empty());
    const PortConfig defaults;
    EXPECT_EQ(config.pauseOnFocusLoss, true);
    EXPECT_EQ(config.windowWidth, 959);
    EXPECT_EQ(config.windowHeight, 539);
    EXPECT_EQ(config.bindings.sources, defaults.bindings.sources);
}

TEST(ConfigFile, TheWindowSizeReplacesItsLastLineAndKeepsEveryOther)
{
    const std::string text = "# mine\nwindow_width = 100\nbogus line\nwindow_width = 200 # later\nscale = stretch";
    // The last line is the one replaced because the reader lets a later line win; changing the
    // first would have no effect. The comment behind the old value goes with it, and the text
    // still ends without a newline.
    EXPECT_EQ(platform::withConfigEntry(text, "window_width", "1280"),
              "# mine\nwindow_width = 100\nbogus line\nwindow_width = 1280\nscale = stretch");
    // An entry not yet present is appended. The text lacks a final newline, so one is put in
    // first, or the new entry would join the scale line; an empty text gets no blank line before
    // it.
    EXPECT_EQ(platform::withConfigEntry(text, "window_height", "720"), text + "\nwindow_height = 720\n");
    EXPECT_EQ(platform::withConfigEntry("", "window_height", "720"), "window_height = 720\n");
}

TEST(ConfigFile, BindingsHoldTheGameKeyFromTheirKeysOnly)
{
    platform::KeyBindings bindings = platform::defaultKeyBindings();
    // From here the indexes into sources are 0 for left, 4 for return, 5 for z and 7 for x; the
    // others keep their defaults.
    bindings.sources[0] = {KeyJ};          // key_left = J
    bindings.sources[5] = {KeyX};          // key_z = X
    bindings.sources[7] = {KeyZ};          // key_x = Z (swapped)
    bindings.sources[4] = {KeyReturn, KeySpace};
    struct Case {
        std::vector<uint8_t> down;
        // J and space stay down themselves because they are not game keys here, while a game key
        // reads down only through its sources. The swap needs every source read before any key is
        // written: with X down, Z becomes down, and X, whose source is Z, must not then see that
        // new value.
        std::vector<uint8_t> held;  // the game's keys that read down
    } cases[] = {
        {{KeyJ}, {KeyLeft, KeyJ}},
        {{KeyLeft}, {}},  // the arrow no longer walks left
        {{KeyZ}, {KeyX}},
        {{KeyX}, {KeyZ}},
        {{KeySpace}, {KeyReturn, KeySpace}},
        {{KeyRight}, {KeyRight}},
    };
    for (const Case& c : cases) {
        uint8_t keys[256] = {};
        for (const uint8_t key : c.down)
            keys[key] = 0x80;
        platform::applyKeyBindings(bindings, keys);
        // The whole table is compared, so a key wrongly left down or set shows up too.
        for (int code = 0; code < 256; ++code) {
            const bool held = std::find(c.held.begin(), c.held.end(), code) != c.held.end();
            EXPECT_EQ(keys[code], held ? 0x80 : 0) << "key " << code << " with " << int(c.down[0]);
        }
    }
}

// Missing, the file is written with the defaults; present, it is never
// rewritten by loading; its folder follows XDG_CONFIG_HOME.
TEST(ConfigFile, MissingFileIsWrittenWithTheDefaultsUnderXdgConfigHome)
{
    const std::string root = freshDirectory();
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once because the setenv below may invalidate the pointer from getenv. Afterwards
    // the pointer serves only to tell unset from set.
    const std::string before = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/gloamhall/gloamhall.ini";
    EXPECT_EQ(platform::configFilePath(), path);
    platform::loadConfig();
    EXPECT_EQ(shell::readText(path), platform::defaultConfigText());
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // loadConfig reads it.
    std::ofstream(path) << "scale = stretch\nnonsense\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::loadConfig().scale, "stretch");
    const std::string warnings = testing::internal::GetCapturedStderr();
    // When a file is loaded, the warning carries its full path, and it goes to stderr.
    EXPECT_NE(warnings.find(path + " line 2: not NAME = VALUE"), std::string::npos) << warnings;
    EXPECT_EQ(shell::readText(path), "scale = stretch\nnonsense\n");
    platform::rememberWindowSize(1000, 600);
    // Neither entry was in the file, so both are appended, and even the nonsense line survives.
    EXPECT_EQ(shell::readText(path), "scale = stretch\nnonsense\nwindow_width = 1000\nwindow_height = 600\n");
    // Puts the variable back for later tests in this process. The checks above are all EXPECT, so
    // a failed one does not return before this point.
    if (saved != nullptr)
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
