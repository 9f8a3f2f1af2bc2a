// The window's messages: closing, focus, size, the keyboard by scan code and
// the mouse, into the input latch; the window's own keys (Alt+Enter and F11
// full screen, F12 screenshot, F3 overlay, M mute, Ctrl+Q). The Enter of
// Alt+Enter never reaches the game, so it confirms nothing.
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

// The window's own keys (they reach the game's table too, but for the Enter
// of Alt+Enter).
void handleWindowKey(WPARAM key, int code, bool alt)
{
    const bool control = held(VK_CONTROL);
    const bool plain = !control && !alt && !held(VK_SHIFT) && !held(VK_LWIN) && !held(VK_RWIN);
    if (alt && (code == ReturnCode || code == NumpadEnterCode)) {
        windowRecord.swallowedKey = code;
        toggleFullscreen();
    } else if (key == 'Q' && control) {
        windowRecord.closed = true;
    } else if (key == 'M' && plain) {
        setSoundOutputMuted(!soundOutputMuted());
    } else if (key == VK_F3 && plain) {
        toggleOverlay();
    } else if (key == VK_F11) {
        toggleFullscreen();
    } else if (key == VK_F12) {
        saveScreenshot(windowRecord.shownFrame);
    }
}

void keyDown(WPARAM key, LPARAM lParam, bool alt)
{
    const bool repeat = (lParam & (1 << 30)) != 0;
    if (repeat)
        return;
    const int code = keyCodeOfMessage(lParam);
    if (code >= 0)
        latchKey(windowRecord.input, code, true);
    handleWindowKey(key, code, alt);
}

void keyUp(LPARAM lParam)
{
    const int code = keyCodeOfMessage(lParam);
    if (code < 0)
        return;
    latchKey(windowRecord.input, code, false);
    if (code == windowRecord.swallowedKey)
        windowRecord.swallowedKey = -1;
}

// Nothing stays held for a window that lost the keyboard: its key-up
// messages go elsewhere.
void releaseEverything()
{
    releaseLatched(windowRecord.input);
    windowRecord.swallowedKey = -1;
}

// Client pixels, negative left of or above the client area (while captured).
int32_t messageX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
int32_t messageY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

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
    case WM_MOUSEMOVE:
        latchPointer(windowRecord.input, messageX(lParam), messageY(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        latchButton(windowRecord.input, true, messageX(lParam), messageY(lParam));
        SetCapture(window);  // a slider dragged past the window's edge keeps the button
        return 0;
    case WM_LBUTTONUP:
        latchButton(windowRecord.input, false, messageX(lParam), messageY(lParam));
        ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // Taken by another window while held: the button's up goes there.
        if (windowRecord.input.buttonDown && reinterpret_cast<HWND>(lParam) != window)
            latchButton(windowRecord.input, false, windowRecord.input.pointerX, windowRecord.input.pointerY);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace platform::win32
