// The window backend's one record, shared by its event loop (window.cpp) and
// its presentation (present.cpp). Only src/platform/sdl/ includes this.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/config/config.h"
#include "lib/input/input_latch.h"
#include "lib/view/back_buffer.h"
#include "lib/view/view.h"

namespace platform {

struct WindowRecord {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // only with --vsync; else the window's surface
    SDL_Texture* texture = nullptr;    // the frame, for the renderer
    ScaleMode scaleMode = ScaleMode::Aspect;
    bool linearFilter = false;
    bool focused = false;
    bool closed = false;
    bool repaint = true;               // the window needs the picture again
    bool tickOnTime = true;            // with --vsync: this tick's frame may wait for the display
    bool fullscreen = false;
    int windowedWidth = BackBufferWidth;  // the window's size before full screen, restored after it
    int windowedHeight = BackBufferHeight;
    bool windowedMaximised = false;
    int swallowedScancode = -1;        // the Enter of Alt+Enter, kept from the game until released
    // The keys by DirectInput code and the mouse in window pixels, from the
    // events, as each poll reads them (no tap lost, a press read where it was).
    InputLatch input;
    std::vector<uint32_t> shownFrame;  // the last frame the game presented, for showing it again
    KeyBindings bindings = defaultKeyBindings();  // from gloamhall.ini
    bool pauseOnFocusLoss = false;
    bool pausedForFocus = false;       // no tick runs and the sound waits
};

extern WindowRecord windowRecord;

// With --vsync: a renderer that presents in step with the display. False
// when there is none (the window's surface then shows the picture).
bool openVsyncRenderer();
void closeRenderer();

// The window's comforts (comforts.cpp): Ctrl+Q closes, M mutes and unmutes
// all sound, F3 shows or hides the overlay; true when the key was one of them.
bool handleComfortKey(const SDL_KeyboardEvent& key);

// With pause_on_focus_loss, true while the window has no focus: the sound
// waits, and the window is repainted from the frame on screen.
bool pausedForFocus();

// The window's size (before full screen, when in it) into gloamhall.ini.
void rememberClosingWindowSize();
// Holds a window size from gloamhall.ini to the usable part of the screen
// the window opens on, with a warning when it is larger.
void holdWindowToScreen(int& width, int& height);

// Moves the mouse position (window pixels) by the controllers' right sticks,
// the system's pointer with it, and adds their right shoulder buttons to the
// left button, so that the options' sliders work without a mouse.
void addGamepadPointer(int& x, int& y, bool& leftDown);

// Shows the last presented frame again when the window was disturbed since:
// the game does not present a frame that repeats the last one.
void showAgainIfDisturbed();

// F3's overlay (overlay.cpp): shown or not; each tick's time into its
// figures; drawn over the picture on the window's surface or renderer.
void toggleOverlay();
void noteTickTime(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end);
void drawOverlay(SDL_Surface* surface, SDL_Renderer* renderer);
// The overlay's text, and its black box and lit pixels in window pixels.
std::string overlayText(double ticksPerSecond, double tickMilliseconds);
void overlayRects(const std::string& text, SDL_Rect& box, std::vector<SDL_Rect>& lit);

}  // namespace platform
