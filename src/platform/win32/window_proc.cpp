// The window's messages: closing, focus, size, the keyboard by scan code and
// the left button; the window's own keys (Alt+Enter and F11 full screen,
// F12 screenshot, F3 overlay, M mute, Ctrl+Q) never reach the game.
#include <windows.h>

#include "lib/keys/windows_keys.h"
#include "platform/audio/mixer.h"
#include "platform/files.h"
#include "platform/win32/window_proc.h"
#include "platform/win32/window_record.h"

namespace platform::win32 {

namespace {

constexpr int ReturnCode = 0x1C;
constexpr int NumpadEnterCode = 0x9C;

int keyCodeOfMessage(LPARAM lParam)
{
    return keyCodeForWindowsScanCode((static_cast<unsigned>(lParam) >> 16) & 0xFF, (lParam & (1 << 24)) != 0);
}

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The window's own keys; true when the key was one of them.
bool handleWindowKey(WPARAM key, int code, bool alt)
{
    const bool control = held(VK_CONTROL);
    const bool plain = !control && !alt && !held(VK_SHIFT) && !held(VK_LWIN) && !held(VK_RWIN);
    if (alt && (code == ReturnCode || code == NumpadEnterCode)) {
        windowRecord.swallowedKey = code;
        toggleFullscreen();
        return true;
    }
    if (key == 'Q' && control) {
        windowRecord.closed = true;
        return true;
    }
    if (key == 'M' && plain) {
        setSoundOutputMuted(!soundOutputMuted());
        return true;
    }
    if (key == VK_F3 && plain) {
        toggleOverlay();
        return true;
    }
    if (key == VK_F11) {
        toggleFullscreen();
        return false;  // F11 and F12 still read as keys, as in the other windows
    }
    if (key == VK_F12)
        saveScreenshot(windowRecord.shownFrame);
    return false;
}

void keyDown(WPARAM key, LPARAM lParam, bool alt)
{
    const int code = keyCodeOfMessage(lParam);
    const bool repeat = (lParam & (1 << 30)) != 0;
    if (repeat)
        return;
    if (handleWindowKey(key, code, alt) || code < 0)
        return;
    windowRecord.keysDown[code] = true;
    windowRecord.keysTapped[code] = true;
}

void keyUp(LPARAM lParam)
{
    const int code = keyCodeOfMessage(lParam);
    if (code < 0)
        return;
    windowRecord.keysDown[code] = false;
    if (code == windowRecord.swallowedKey)
        windowRecord.swallowedKey = -1;
}

// Nothing stays held for a window that lost the keyboard: its key-up
// messages go elsewhere.
void releaseEverything()
{
    windowRecord.keysDown = {};
    windowRecord.keysTapped = {};
    windowRecord.leftDown = false;
    windowRecord.leftTapped = false;
    windowRecord.swallowedKey = -1;
}

}  // namespace

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        windowRecord.closed = true;
        return 0;
    case WM_DESTROY:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        windowRecord.repaint = true;
        showAgainIfDisturbed();
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the picture and its bars cover the whole client area
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            resizePresenter();
            windowRecord.repaint = true;
        }
        return 0;
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ENTERSIZEMOVE:
        beginSizing();
        return 0;
    case WM_EXITSIZEMOVE:
        endSizing();
        return 0;
    case WM_TIMER:
        tickWhileSizing();
        return 0;
    case WM_SETFOCUS:
        windowRecord.focused = true;
        return 0;
    case WM_KILLFOCUS:
        windowRecord.focused = false;
        releaseEverything();
        return 0;
    case WM_KEYDOWN:
        keyDown(wParam, lParam, false);
        return 0;
    case WM_SYSKEYDOWN:
        keyDown(wParam, lParam, (lParam & (1 << 29)) != 0);
        if (wParam == VK_F4 && (lParam & (1 << 29)) != 0)
            return DefWindowProcW(window, message, wParam, lParam);  // Alt+F4 closes
        return 0;  // no menu beep for Alt+keys the game reads
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keyUp(lParam);
        return 0;
    case WM_SYSCHAR:
        return 0;
    case WM_LBUTTONDOWN:
        windowRecord.leftDown = true;
        windowRecord.leftTapped = true;
        SetCapture(window);  // a slider dragged past the window's edge keeps the button
        return 0;
    case WM_LBUTTONUP:
        windowRecord.leftDown = false;
        ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        windowRecord.leftDown = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 && GetCapture() == window;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace platform::win32
