// gloamhall.ini on disk: where it lives, read at the start, the window's size
// written back into it when the window closes.
#pragma once

#include <string>

#include "lib/config/config.h"

namespace platform {

// gloamhall.ini in the system's folder for it (configDirectory, files.h):
// $XDG_CONFIG_HOME/gloamhall (an absolute XDG_CONFIG_HOME only), else
// ~/.config/gloamhall; %APPDATA%\Gloamhall on Windows.
std::string configFilePath();

// Reads the file, warning on standard error about its bad lines; writes it
// with the defaults when it is missing.
PortConfig loadConfig();

// Writes the window's size into the file (atomically), keeping its other lines.
void rememberWindowSize(int width, int height);

}  // namespace platform
