// The game's keyboard and mouse from the window's messages through the input
// latch: keys by DirectInput code (lib/keys/windows_keys.h), the bound keys
// and the controllers added; the pointer in picture pixels through the view.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "lib/config/config.h"
#include "lib/input/input_latch.h"
#include "lib/keys/pad_keys.h"
#include "platform/backend.h"
#include "platform/win32/window_record.h"

namespace platform::windowed {

using win32::windowRecord;

void readKeyboard(uint8_t keys[256])
{
    std::memset(keys, 0, 256);
    if (windowRecord.window == nullptr || !windowRecord.focused)
        return;
    pollLatchedKeys(windowRecord.input, keys);
    if (windowRecord.swallowedKey >= 0)
        keys[windowRecord.swallowedKey] = 0;
    applyKeyBindings(windowRecord.bindings, keys);
    win32::readGamepads(keys);
}

void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    clientX = clientY = 0;
    leftDown = false;
    if (windowRecord.window == nullptr)
        return;
    int32_t x = 0, y = 0;
    bool down = false;
    pollLatchedPointer(windowRecord.input, x, y, down);
    const SIZE client = win32::clientSize();
    int dx = 0, dy = 0;
    bool padButton = false;
    win32::readGamepadPointer(dx, dy, padButton);
    if (dx != 0 || dy != 0) {
        x = std::clamp<int32_t>(x + dx, 0, std::max<LONG>(client.cx - 1, 0));
        y = std::clamp<int32_t>(y + dy, 0, std::max<LONG>(client.cy - 1, 0));
        POINT screen{x, y};
        ClientToScreen(windowRecord.window, &screen);
        SetCursorPos(screen.x, screen.y);
        latchPointer(windowRecord.input, x, y);  // the move's message comes later
    }
    // Per-monitor aware: the pointer and the client area are both in pixels.
    const WindowGeometry geometry{client.cx, client.cy, client.cx, client.cy, windowRecord.scaleMode};
    const PicturePoint point = cursorInPicture(geometry, BackBufferWidth, BackBufferHeight, x, y);
    clientX = point.x;
    clientY = point.y;
    leftDown = down || padButton;
}

}  // namespace platform::windowed
