// Screenshots: their folder, and the picture written as the window shows it;
// whole files written with every write checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Where F12 puts its screenshots: $XDG_PICTURES_DIR/gloamhall when that is
// an absolute path, else the save directory.
std::string screenshotFolder();

// Makes a folder and the folders above it when missing; false when it
// cannot be had.
bool createFolders(const std::string& folder);

// Writes an ARGB frame as a PNG the way the window shows it: opaque (the
// back buffer's alpha is never shown). False on failure.
bool writeShownPng(const std::string& path, const uint32_t* argb, int width, int height);

// Creates or truncates the file at a real path and writes the bytes, checking
// every write and the close. On failure a regular file that was begun is
// removed (a device such as /dev/full is left), and failure says why.
bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size, FileFailure* failure);

// Reads at most maxBytes of the regular file at a real path, as readDataFile.
bool readFileAt(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, FileFailure* failure);

// Opens the regular file at a real path, as openDataFile does a data file.
bool openFileAt(const std::string& path, OpenFile& file, FileFailure* failure);

// Reads count bytes at offset of an open file into to, fewer at its end.
// Returns what it read; error is the errno of a failed read, else 0.
size_t readFileInto(int fd, uint64_t offset, uint8_t* to, size_t count, int& error);

// Replaces the file at a real path atomically, as writeSaveFile does a save
// file: flushed to the disk, file and folder, when it returns.
bool replaceFileAtomically(const std::string& path, const uint8_t* data, size_t size, FileFailure* failure);

// A file that replaced another but is not yet flushed to the disk: the new
// file, held open, and its folder.
struct UnflushedFile {
    int fd = -1;
    std::string folder;
};

// The same replace without the flushes: when it returns the new file is in
// place (a process killed from then on keeps it), and left holds what
// flushReplacedFile must flush for it to outlast a power cut.
bool replaceFileLeavingFlush(const std::string& path, const uint8_t* data, size_t size, UnflushedFile& left,
                             FileFailure* failure);
// Flushes the file and then its folder, and closes the file.
bool flushReplacedFile(UnflushedFile& file, FileFailure* failure);

// The save flusher's thread, which flushes the files replaceSaveFile puts in
// place (none in headless runs and the browser build, whose replaces flush
// before they return). Stopping waits for every flush asked for before; the
// outcomes stay to be taken.
void startSaveFlusher();
void stopSaveFlusher();

}  // namespace platform
