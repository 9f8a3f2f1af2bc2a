/*
 * Stands in for keyboard, mouse and window with a state the program sets itself. What holdInput
 * and holdCloseRequest store is handed back on every read until the next such call, and frames are
 * dropped.
 */
#include "platform/backend.h"

#include <cstring>

namespace platform::headless {

static uint8_t heldKeys[256] = {};
static int32_t heldCursorX = 0;
static int32_t heldCursorY = 0;
static bool heldLeft = false;

void holdInput(const uint8_t keysDown[256], int32_t cursorX, int32_t cursorY, bool leftDown)
{
    // Any nonzero byte counts as down and is stored as 0x80.
    for (int k = 0; k < 256; ++k)
        heldKeys[k] = keysDown[k] ? 0x80 : 0x00;
    heldCursorX = cursorX;
    heldCursorY = cursorY;
    heldLeft = leftDown;
}

void readKeyboard(uint8_t keys[256]) { std::memcpy(keys, heldKeys, 256); }

void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    clientX = heldCursorX;
    clientY = heldCursorY;
    leftDown = heldLeft;
}

void presentFrame(const uint32_t*, int, int) {}

static bool closeHeld = false;

void holdCloseRequest(bool requested) { closeHeld = requested; }

bool closeRequested() { return closeHeld; }

}  // namespace platform::headless
