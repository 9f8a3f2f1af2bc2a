// Keyboard by physical key, the mouse through the page's scaling, and game
// controllers through the Gamepad API, read the way the SDL window reads
// them.
#include <emscripten/html5.h>

#include <cstring>
#include <string_view>

#include "lib/keys/keynames.h"
#include "lib/keys/pad_keys.h"
#include "platform/backend.h"
#include "platform/web/dom_keys.h"
#include "platform/web/web_record.h"

namespace platform {

namespace {

bool isFunctionKey(int code)
{
    const std::string_view name = keyNameForCode(code);
    return name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9';
}

// Keys the page keeps from the browser, so that none of them scrolls the
// page or moves the focus: every key the game knows, except with Ctrl or
// Meta held (the browser's own shortcuts) and the function keys but F11.
bool keepFromBrowser(const EmscriptenKeyboardEvent& event, int code)
{
    if (code < 0 || event.ctrlKey || event.metaKey)
        return false;
    return !isFunctionKey(code) || keyNameForCode(code) == "F11";
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*)
{
    const int code = keyCodeForDomCode(event->code);
    if (code < 0 || event->repeat)
        return keepFromBrowser(*event, code);
    const std::string_view name = keyNameForCode(code);
    // Alt+Enter (either Enter) and F11: full screen and back. The Enter of
    // Alt+Enter never reaches the game, so it confirms nothing.
    if ((name == "RETURN" || name == "NUMPADENTER") && event->altKey) {
        webRecord.swallowedKey = code;
        toggleFullscreen();
        return EM_TRUE;
    }
    if (name == "F11")
        toggleFullscreen();
    pressKey(code);
    return keepFromBrowser(*event, code);
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void*)
{
    const int code = keyCodeForDomCode(event->code);
    if (code < 0)
        return EM_FALSE;
    releaseKey(code);
    if (code == webRecord.swallowedKey)
        webRecord.swallowedKey = -1;
    return keepFromBrowser(*event, code);
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* event, void*)
{
    moveCursor(static_cast<int32_t>(event->clientX), static_cast<int32_t>(event->clientY));
    return EM_FALSE;
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* event, void*)
{
    const int32_t x = static_cast<int32_t>(event->clientX);
    const int32_t y = static_cast<int32_t>(event->clientY);
    if (event->button != 0)
        moveCursor(x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        pressLeftButton(x, y);
    else
        releaseLeftButton(x, y);
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*)
{
    webRecord.focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!webRecord.focused)
        releaseAllInput();
    return EM_FALSE;
}

// A pad with the standard layout: buttons 0 (A), 1 (B), 9 (Start), 12 to 15
// (the D-pad), axes 0 and 1 (the left stick, -1..1).
PadState padStateOf(const EmscriptenGamepadEvent& pad)
{
    const auto button = [&](int index) { return index < pad.numButtons && pad.digitalButton[index] != 0; };
    const auto axis = [&](int index) {
        return index < pad.numAxes ? static_cast<int>(pad.axis[index] * 32767.0) : 0;
    };
    PadState state;
    state.a = button(0);
    state.b = button(1);
    state.start = button(9);
    state.up = button(12);
    state.down = button(13);
    state.left = button(14);
    state.right = button(15);
    state.stickX = axis(0);
    state.stickY = axis(1);
    return state;
}

void readGamepads(uint8_t keys[256])
{
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent pad {};
        if (emscripten_get_gamepad_status(index, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
            std::strcmp(pad.mapping, "standard") != 0)
            continue;
        addPadKeys(padStateOf(pad), keys);
    }
}

}  // namespace

void pressKey(int code) { latchKey(webRecord.input, code, true); }
void releaseKey(int code) { latchKey(webRecord.input, code, false); }
void moveCursor(int32_t pageX, int32_t pageY) { latchPointer(webRecord.input, pageX, pageY); }
void pressLeftButton(int32_t pageX, int32_t pageY) { latchButton(webRecord.input, true, pageX, pageY); }
void releaseLeftButton(int32_t pageX, int32_t pageY) { latchButton(webRecord.input, false, pageX, pageY); }

void releaseAllInput() { releaseLatched(webRecord.input); }

void listenForInput()
{
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, onKeyUp);
    emscripten_set_mousemove_callback(page, nullptr, EM_TRUE, onMouseMove);
    emscripten_set_mouseup_callback(page, nullptr, EM_TRUE, onMouseButton);
    // Presses start on the picture or its bars, not on the page's buttons.
    emscripten_set_mousedown_callback("#stage", nullptr, EM_TRUE, onMouseButton);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, onFocus);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, onFocus);
}

namespace windowed {

void readKeyboard(uint8_t keys[256])
{
    std::memset(keys, 0, 256);
    if (!webRecord.open || !webRecord.focused)
        return;
    pollLatchedKeys(webRecord.input, keys);
    if (webRecord.swallowedKey >= 0)
        keys[webRecord.swallowedKey] = 0;
    readGamepads(keys);
}

void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    int32_t pageX = 0, pageY = 0;
    pollLatchedPointer(webRecord.input, pageX, pageY, leftDown);
    const PicturePoint point = cursorInPicture(webRecord.geometry, BackBufferWidth, BackBufferHeight, pageX, pageY);
    clientX = point.x;
    clientY = point.y;
}

}  // namespace windowed

}  // namespace platform
