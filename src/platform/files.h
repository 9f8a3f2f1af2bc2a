// Real files: the screenshot folder, folders made, whole files read and
// replaced atomically, and the picture written as the window shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Where F12 puts its screenshots: $XDG_PICTURES_DIR/gloamhall when that is
// an absolute path, else the save directory.
std::string screenshotFolder();

// Makes a folder and the folders above it when missing; false when it
// cannot be had.
bool createFolders(const std::string& folder);

// Reads at most maxBytes of the file at a real path. False when it cannot
// be opened or read, with errno telling why.
bool readFileAt(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes);

// Replaces the file at a real path atomically (temporary file in the same
// folder, flushed, renamed), making its folder when missing. False when it
// could not be written, with errno telling why; the old file is untouched.
bool replaceFileAtomically(const std::string& path, const uint8_t* data, size_t size);

// Writes an ARGB frame as a PNG the way the window shows it: opaque (the
// back buffer's alpha is never shown). False on failure.
bool writeShownPng(const std::string& path, const uint32_t* argb, int width, int height);

}  // namespace platform
