// Browser keys by physical place (KeyboardEvent.code) to DirectInput codes.
// Pure functions: the native build compiles them too, for the tests.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

// The DirectInput code of a KeyboardEvent.code ("KeyZ", "ArrowLeft",
// "Enter", "Numpad7", ...): the code the SDL window gives the key in the same
// place. -1 when the key has none.
int keyCodeForDomCode(std::string_view code);

// The DirectInput names the table of codes gives its keys (the codes whose
// name is their own tail aside), for the tests to hold to the names.
std::vector<std::string_view> domKeyNames();

}  // namespace platform
