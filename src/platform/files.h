// Screenshots: their folder, and the picture written as the window shows it;
// whole files written with every write checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// F12: the frame on screen (959 by 539, else nothing) as a PNG in the
// screenshot folder, named by the local time, and where on standard error.
void saveScreenshot(const std::vector<uint32_t>& frame);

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

// Opens a stream on the file at a real path, always in binary mode (no line
// ends translated), the path taken as UTF-8. Null with errno set on failure.
std::FILE* openStream(const std::string& path, const char* mode);

// ---- What each system does its own way (posix/files.cpp, win32/files.cpp) ----

bool isDirectory(const std::string& path);
bool pathExists(const std::string& path);

// The folder of the running program; empty when it cannot be told.
std::string executableDirectory();

// The data folders after --data, $GLOAMHALL_DATA and data/ beside the
// program: the installed share folder on POSIX, none on Windows.
std::vector<std::string> installedDataDirectories(const std::string& executableFolder);

// Where saves go without --save and $GLOAMHALL_SAVE: $XDG_DATA_HOME/gloamhall
// or ~/.local/share/gloamhall; %APPDATA%\Gloamhall on Windows.
std::string defaultSaveDirectory();

// The folder of gloamhall.ini: $XDG_CONFIG_HOME/gloamhall or
// ~/.config/gloamhall; %APPDATA%\Gloamhall on Windows.
std::string configDirectory();

// Opens a regular file for reading without waiting (a pipe, a device or a
// folder is refused), as a descriptor readFileInto reads, and its size.
bool openRegularFile(const std::string& path, int& fd, uint64_t& size, FileFailure* failure);
void closeDescriptor(int fd);

}  // namespace platform
