// What the window adds around the game, none of which changes a tick: full
// screen and back, the window's size remembered in gloamhall.ini, and F3's
// figures.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/config_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/win32/text.h"
#include "platform/win32/window_proc.h"
#include "platform/win32/window_record.h"

namespace platform::win32 {

// Going full screen saves the placement and style in windowRecord, and leaving puts them back.
// rememberClosingWindowSize also reads both, so they must be saved before the style is changed.
void toggleFullscreen()
{
    HWND window = windowRecord.window;
    if (!windowRecord.fullscreen) {
        // GetWindowPlacement fails unless length holds the structure's size beforehand.
        windowRecord.windowedPlacement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(window, &windowRecord.windowedPlacement);
        windowRecord.windowedStyle = GetWindowLongPtrW(window, GWL_STYLE);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& whole = monitor.rcMonitor;
        SetWindowLongPtrW(window, GWL_STYLE, (windowRecord.windowedStyle & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        // The monitor's rectangle is in desktop coordinates: one spanning x 1920 to 4480 gives a
        // position of 1920 and a width of 2560. SWP_FRAMECHANGED makes Windows apply the new
        // style.
        SetWindowPos(window, HWND_TOP, whole.left, whole.top, whole.right - whole.left, whole.bottom - whole.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
        windowRecord.fullscreen = true;
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, windowRecord.windowedStyle);
        SetWindowPlacement(window, &windowRecord.windowedPlacement);
        // Position and size are ignored here; the call makes the restored style's border take
        // effect.
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
        windowRecord.fullscreen = false;
    }
    windowRecord.repaint = true;
}

// While the window is minimised repaint stays set, so the kept frame is drawn once it is back.
void showAgainIfDisturbed()
{
    if (windowRecord.repaint && !windowRecord.shownFrame.empty() && !IsIconic(windowRecord.window))
        showFrame();
}

void rememberClosingWindowSize()
{
    RECT client{};
    if (windowRecord.fullscreen) {
        // In full screen the client area is the monitor's, so the windowed size is worked out from
        // the saved outer rectangle less its borders: 656 by 519 with borders of 16 and 39 gives
        // 640 by 480.
        const RECT& outer = windowRecord.windowedPlacement.rcNormalPosition;
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(windowRecord.windowedStyle), FALSE, 0);
        client = RECT{0, 0, (outer.right - outer.left) - (frame.right - frame.left),
                      (outer.bottom - outer.top) - (frame.bottom - frame.top)};
    } else {
        GetClientRect(windowRecord.window, &client);
    }
    if (client.right > 0 && client.bottom > 0 && !IsIconic(windowRecord.window))
        rememberWindowSize(client.right, client.bottom);
}

namespace {

struct OverlayRecord {
    bool shown = false;
    char text[48] = "- TPS - MS";
    std::chrono::steady_clock::time_point since{};
    int ticks = 0;
    double tickSeconds = 0;
};
OverlayRecord overlay;

}  // namespace

void toggleOverlay()
{
    overlay.shown = !overlay.shown;
    windowRecord.repaint = true;
}

bool overlayShown() { return overlay.shown; }

const char* overlayFigures() { return overlay.text; }

// The figures cover the ticks that started in the last second or so.
void noteTickTime(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end)
{
    // Before the first tick since is still zero and span means nothing; the test for zero ticks
    // opens a span without using it.
    const double span = std::chrono::duration<double>(start - overlay.since).count();
    if (overlay.ticks == 0 || span >= 1.0) {
        if (overlay.ticks > 0) {
            // With 60 ticks begun over 1.0 second and 0.12 seconds spent inside them, this gives
            // "60.0 TPS 2.00 MS".
            std::snprintf(overlay.text, sizeof overlay.text, "%.1f TPS %.2f MS", overlay.ticks / span,
                          overlay.tickSeconds * 1000.0 / overlay.ticks);
            if (overlay.shown)
                windowRecord.repaint = true;
        }
        // The tick that closes a span is counted below as the first of the next.
        overlay.since = start;
        overlay.ticks = 0;
        overlay.tickSeconds = 0;
    }
    ++overlay.ticks;
    overlay.tickSeconds += std::chrono::duration<double>(end - start).count();
}

}  // namespace platform::win32
