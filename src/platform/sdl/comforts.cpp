// What the window adds around the game, none of which changes a tick:
// Ctrl+Q, muting, pausing while the window has no focus, and the window's
// size remembered in gloamhall.ini.
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/config.h"
#include "platform/sdl/window_record.h"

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
    return false;
}

bool pausedForFocus()
{
    const bool pause = windowRecord.pauseOnFocusLoss && !windowRecord.focused;
    if (pause != windowRecord.pausedForFocus)
        setSoundOutputPaused(pause);
    windowRecord.pausedForFocus = pause;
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

}  // namespace platform
