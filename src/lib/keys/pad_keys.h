// Game controllers play as the keyboard. The D-pad and the left stick are
// the arrow keys, A is Z (confirm), B is X (cancel) and Start is Escape (the
// menu). Both windowed backends read their pads into this one mapping.
#pragma once

#include <cstdint>

namespace platform {

// One controller's buttons and left stick, in SDL's units.
struct PadState {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool a = false;
    bool b = false;
    bool start = false;
    int stickX = 0;  // -32768 (left) .. 32767 (right)
    int stickY = 0;  // -32768 (up) .. 32767 (down)
};

// How far the stick must lean, out of 32767, to hold an arrow key: half way,
// so a resting or worn stick holds nothing.
constexpr int PadStickThreshold = 16384;

// Sets the keys the pad holds in a DirectInput key table (bit 7 = down);
// keys already down stay down.
void addPadKeys(const PadState& pad, uint8_t keys[256]);

// The right stick moves the pointer: nothing inside the dead zone (a resting
// stick drifts), then the further it leans the faster, up to PadPointerSpeed
// window pixels a tick. The step along one axis, in pixels, signed.
constexpr int PadPointerDeadZone = 8000;
constexpr int PadPointerSpeed = 12;
int padPointerStep(int axis);

}  // namespace platform
