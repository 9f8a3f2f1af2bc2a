// gloamhall.ini: what the window adds to the game (full screen, scaling,
// the window's size, pausing when the window loses focus, key bindings), as
// plain text a player can edit. The game's own settings (the volumes, the
// progress) stay in system/system.rec. Headless runs never read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/view/back_buffer.h"

namespace platform {

// The eight keys the game reads that a player may give other keys: Left,
// Right, Up, Down, Enter, Z, Escape, X, by their DirectInput codes.
constexpr int BoundKeyCount = 8;
extern const std::array<uint8_t, BoundKeyCount> boundKeyCodes;

// For each bound key, the DirectInput codes of the keys that hold it; by
// default only the key itself.
struct KeyBindings {
    std::array<std::vector<uint8_t>, BoundKeyCount> sources;
};
KeyBindings defaultKeyBindings();

struct PortConfig {
    bool fullscreen = false;
    std::string scale = "aspect";    // aspect | integer | stretch
    std::string filter = "nearest";  // nearest | linear
    bool vsync = false;
    int windowWidth = BackBufferWidth;  // the window's size, remembered when it closes
    int windowHeight = BackBufferHeight;
    bool pauseOnFocusLoss = true;    // no tick and no sound while the window has no focus
    KeyBindings bindings = defaultKeyBindings();
};

// gloamhall.ini's settings, over which the command line writes its own.
using WindowOptions = PortConfig;

// Reads the file's text over the defaults in config. Every line that cannot
// be read (unknown name, bad value, no '=') leaves that entry as it was and
// gives one warning naming the file and the line.
void readConfigText(std::string_view text, const std::string& fileName, PortConfig& config,
                    std::vector<std::string>& warnings);

// The file as written when it is missing: every entry at its default, with
// comments saying what it does.
std::string defaultConfigText();

// text with the entry name set to value: its last line replaced, or a line
// added at the end when it has none. Every other line stays as it was.
std::string withConfigEntry(const std::string& text, std::string_view name, std::string_view value);

// Applies the bindings to the keyboard table (256 bytes by DirectInput
// code, bit 7 down): each bound key reads down when one of its keys is.
void applyKeyBindings(const KeyBindings& bindings, uint8_t keys[256]);

}  // namespace platform
