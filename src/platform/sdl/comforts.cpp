// What the window adds around the game, none of which changes a tick:
// Ctrl+Q, muting, pausing while the window has no focus, the window's size
// remembered in gloamhall.ini, and the controllers' pointer.
#include "lib/config/config.h"
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/config_file.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/window_record.h"
#include "platform/tick_step.h"

#include <algorithm>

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

void rememberClosingWindowSize()
{
    int width = windowRecord.windowedWidth;
    int height = windowRecord.windowedHeight;
    if (!windowRecord.fullscreen)
        SDL_GetWindowSize(windowRecord.window, &width, &height);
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
