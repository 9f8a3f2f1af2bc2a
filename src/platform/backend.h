// Which backend serves the platform calls; chosen once by main.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/input/polled_input.h"

namespace platform {

enum class Backend { Headless, Window };
extern Backend activeBackend;

// What the last readKeyboard/readMouse returned to the game, whichever
// backend served them (the runner records it with --record).
extern PolledInput lastPolledInput;

// Set while the window replays the script of --resume: its ticks run back to
// back and read the input held by headless::holdInput, not the keyboard and
// mouse.
extern bool windowReplaying;

// Readies the process before main reads its command line: on Windows the
// arguments become UTF-8 (main is handed the code page's bytes) and the
// standard streams binary (no line ends translated); elsewhere both are so.
void prepareProcess(int& argc, char**& argv);

// From now on every message and warning is copied to the file at a real
// path as well (a log of this run's, with Windows' line ends), its folder
// made when missing; false when it cannot be written.
bool logMessagesTo(const std::string& path);

// ---- Clock ----
// Makes tickCount() return value from now on (--seed).
void fixTickCount(uint32_t value);
// The value tickCount() last returned; false while it was never called.
bool tickCountSeen(uint32_t& value);

// ---- Directories ----
// --data and --save (empty: not given). Resolution happens on first use or
// in resolveDirectories.
void setDirectoryOptions(const std::string& dataDir, const std::string& saveDir);
// The data directories tried, in order: --data, else $GLOAMHALL_DATA, else
// data/ beside the executable and then the installed share folder.
std::vector<std::string> dataDirectoryCandidates();
// Picks the first candidate holding pic/; false (error names every folder
// tried) when none does.
bool resolveDirectories(std::string& error);

namespace headless {
// What the headless backend reports from the next poll on (tests and the
// input script set it): keys held by DirectInput code, the cursor in client
// pixels and the left button.
void holdInput(const uint8_t keysDown[256], int32_t cursorX, int32_t cursorY, bool leftDown);
void readKeyboard(uint8_t keys[256]);
void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown);
void presentFrame(const uint32_t* argb, int width, int height);
// A close of the window the headless run does not have: tests ask for one to
// see a long load stop between its pictures.
void holdCloseRequest(bool requested);
bool closeRequested();
}  // namespace headless

// The windowed backend: the SDL window on Linux (sdl/), the page's canvas in
// the browser (web/). A build holds one of the two.
namespace windowed {
void readKeyboard(uint8_t keys[256]);
void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown);
void presentFrame(const uint32_t* argb, int width, int height);
bool presentationWasReset();
void showMessageBox(const std::string& text, const std::string& caption);
bool closeRequested();
}  // namespace windowed

namespace web {
// Makes the save folder's writes durable in the browser's storage.
void persistSaveFolder();
}  // namespace web

}  // namespace platform
