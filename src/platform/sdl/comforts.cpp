// What the window adds around the game, none of which changes a tick:
// Ctrl+Q, muting, pausing while the window has no focus, the window's size
// remembered in gloamhall.ini, and the controllers' pointer.
#include "lib/config/config.h"
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/config_file.h"
#include "platform/platform.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/window_record.h"
#include "platform/tick_step.h"

#include <algorithm>
#include <string>

namespace platform {

bool handleComfortKey(const SDL_KeyboardEvent& key)
{
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool plain = (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_SHIFT)) == 0;
    if (key.keysym.sym == SDLK_q && control) {
        windowRecord.closed = true;
        return true;
    }
    if (key.keysym.sym == SDLK_m && plain) {
        setSoundOutputMuted(!soundOutputMuted());
        return true;
    }
    if (key.keysym.sym == SDLK_F3 && plain) {
        toggleOverlay();
        return true;
    }
    return false;
}

bool pausedForFocus()
{
    const bool pause =
        holdTicksForFocus(windowRecord.pauseOnFocusLoss, windowRecord.focused, windowRecord.pausedForFocus);
    if (pause)
        showAgainIfDisturbed();
    return pause;
}

namespace {

std::string sizeText(int width, int height) { return std::to_string(width) + " by " + std::to_string(height); }

// The largest screen's size (by area); 0 by 0 when SDL knows none.
SDL_Rect largestScreen()
{
    SDL_Rect largest{};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && int64_t{bounds.w} * bounds.h > int64_t{largest.w} * largest.h)
            largest = bounds;
    }
    return largest;
}

}  // namespace

void holdWindowToScreen(int& width, int& height)
{
    SDL_Rect usable{};
    // SDL_WINDOWPOS_CENTERED opens the window on the first screen.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0 ||
        (width <= usable.w && height <= usable.h))
        return;
    const int heldWidth = std::min(width, usable.w), heldHeight = std::min(height, usable.h);
    warn("window: the window size of gloamhall.ini, " + sizeText(width, height) + ", is larger than the screen's " +
         sizeText(usable.w, usable.h) + "; the window opens at " + sizeText(heldWidth, heldHeight));
    width = heldWidth;
    height = heldHeight;
}

// A size larger than every screen (a window stretched across several) is
// remembered as the largest screen's.
void rememberClosingWindowSize()
{
    int width = windowRecord.windowedWidth;
    int height = windowRecord.windowedHeight;
    if (!windowRecord.fullscreen)
        SDL_GetWindowSize(windowRecord.window, &width, &height);
    const SDL_Rect screen = largestScreen();
    if (screen.w > 0 && screen.h > 0 && (width > screen.w || height > screen.h)) {
        const int heldWidth = std::min(width, screen.w), heldHeight = std::min(height, screen.h);
        warn("window: the window's size, " + sizeText(width, height) + ", is larger than the largest screen; " +
             sizeText(heldWidth, heldHeight) + " is remembered");
        width = heldWidth;
        height = heldHeight;
    }
    rememberWindowSize(width, height);
}

void addGamepadPointer(int& x, int& y, bool& leftDown)
{
    const PadPointer pad = readGamepadPointer();
    leftDown = leftDown || pad.button;
    if (pad.dx == 0 && pad.dy == 0)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(windowRecord.window, &width, &height);
    x = std::clamp(x + pad.dx, 0, std::max(width - 1, 0));
    y = std::clamp(y + pad.dy, 0, std::max(height - 1, 0));
    SDL_WarpMouseInWindow(windowRecord.window, x, y);
}

}  // namespace platform
