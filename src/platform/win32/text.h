// UTF-8, the game's text everywhere, to and from the UTF-16 of the Windows
// API's wide calls.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

// What GetLastError's code means, for people (without the line break).
std::string systemErrorText(unsigned long code);

}  // namespace platform::win32
