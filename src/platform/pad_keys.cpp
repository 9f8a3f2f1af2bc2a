/*
 * Presses keys in a 256-byte keyboard state for a gamepad's buttons, directions and stick; it only
 * sets entries, so keys already down stay down.
 */
#include "platform/pad_keys.h"

#include "platform/keynames.h"

namespace platform {

static void hold(uint8_t keys[256], const char* name)
{
    const int code = keyCodeForName(name);
    // A name without a code in range presses nothing, keeping the write inside the array.
    if (code >= 0 && code < 256)
        keys[code] = 0x80;
}

void addPadKeys(const PadState& pad, uint8_t keys[256])
{
    if (pad.up || pad.stickY <= -PadStickThreshold)
        hold(keys, "UP");
    if (pad.down || pad.stickY >= PadStickThreshold)
        hold(keys, "DOWN");
    if (pad.left || pad.stickX <= -PadStickThreshold)
        hold(keys, "LEFT");
    if (pad.right || pad.stickX >= PadStickThreshold)
        hold(keys, "RIGHT");
    if (pad.a)
        hold(keys, "Z");
    if (pad.b)
        hold(keys, "X");
    if (pad.start)
        hold(keys, "ESCAPE");
}

}  // namespace platform
