// The window's messages (window_proc.cpp) and what the window adds around
// the game (comforts.cpp), none of which changes a tick.
#pragma once

#include <windows.h>

#include <chrono>

namespace platform::win32 {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Borderless full screen on the window's monitor, and back to the place and
// size it had.
void toggleFullscreen();

// Shows the last presented frame again when the window was disturbed since:
// the game does not present a frame that repeats the last one.
void showAgainIfDisturbed();

// The window's size (before full screen, when in it) into gloamhall.ini.
void rememberClosingWindowSize();

// The system's move and size loop: a window timer ticks the game meanwhile.
void beginSizing();
void endSizing();
void tickWhileSizing();

// F3's figures: each tick's time, and the text they make.
void toggleOverlay();
bool overlayShown();
void noteTickTime(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end);
const char* overlayFigures();

}  // namespace platform::win32
