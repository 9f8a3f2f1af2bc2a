// The game's keyboard and mouse from the window's messages: keys by
// DirectInput code (scan codes, see scan_codes.h), the bound keys and the
// controllers added; the cursor in picture pixels through the view.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "lib/config/config.h"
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
    for (int code = 0; code < 256; ++code)
        if ((windowRecord.keysDown[code] || windowRecord.keysTapped[code]) && code != windowRecord.swallowedKey)
            keys[code] = 0x80;
    windowRecord.keysTapped = {};
    applyKeyBindings(windowRecord.bindings, keys);
    win32::readGamepads(keys);
}

void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    clientX = clientY = 0;
    leftDown = false;
    if (windowRecord.window == nullptr)
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    int dx = 0, dy = 0;
    bool padButton = false;
    win32::readGamepadPointer(dx, dy, padButton);
    if (dx != 0 || dy != 0) {
        cursor.x += dx;
        cursor.y += dy;
        SetCursorPos(cursor.x, cursor.y);
    }
    ScreenToClient(windowRecord.window, &cursor);
    const SIZE client = win32::clientSize();
    // Per-monitor aware: the cursor and the client area are both in pixels.
    WindowGeometry geometry{client.cx, client.cy, client.cx, client.cy, windowRecord.scaleMode};
    const PicturePoint point = cursorInPicture(geometry, BackBufferWidth, BackBufferHeight, cursor.x, cursor.y);
    clientX = point.x;
    clientY = point.y;
    leftDown = windowRecord.leftDown || windowRecord.leftTapped || padButton;
    windowRecord.leftTapped = false;
}

}  // namespace platform::windowed
