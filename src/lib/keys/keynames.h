// DirectInput key codes by name (the names without "DIK_"), both ways.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

// The code of a key name, any letter case ("RETURN", "z", "NUMPAD7"); the
// usual aliases ("BACKSPACE", "LALT", "PGUP", ...) are accepted. -1 when
// the name is unknown.
int keyCodeForName(std::string_view name);

// The key's main name, or an empty view when code has none.
std::string_view keyNameForCode(int code);

}  // namespace platform

namespace platform {

// The DirectInput code of an SDL scancode, -1 when the key has none. The
// window fills the game's 256-entry keyboard table with it.
int keyCodeForScancode(int sdlScancode);

// The DirectInput names the SDL window's table gives its keys, each as it
// stands there, for the tests to hold to the names above.
std::vector<std::string_view> scancodeKeyNames();

}  // namespace platform
