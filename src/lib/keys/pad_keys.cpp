#include "lib/keys/pad_keys.h"

#include <algorithm>

#include "lib/keys/keynames.h"

namespace platform {

static void hold(uint8_t keys[256], const char* name)
{
    const int code = keyCodeForName(name);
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

int padPointerStep(int axis)
{
    const int lean = axis < 0 ? -axis : axis;
    if (lean <= PadPointerDeadZone)
        return 0;
    // Squared, so that a small lean places the pointer finely and a full one
    // crosses the window in about a second; any lean past the dead zone moves.
    const double reach = double(lean - PadPointerDeadZone) / double(32768 - PadPointerDeadZone);
    const int step = std::max(1, static_cast<int>(reach * reach * PadPointerSpeed + 0.5));
    return axis < 0 ? -step : step;
}

}  // namespace platform
