// Folders beyond the game's own paths (the window's screenshots).
#pragma once

#include <string>

namespace platform {

// Where F12 puts its screenshots: $XDG_PICTURES_DIR/gloamhall when that is
// an absolute path, else the save directory.
std::string screenshotFolder();

// Makes a folder and the folders above it when missing; false when it
// cannot be had.
bool createFolders(const std::string& folder);

}  // namespace platform
