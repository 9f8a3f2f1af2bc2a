/*
 * Turns events into what single polls read: the latch functions store the newest state and note
 * its change, and a poll takes at most one change per key or one of the button. A key needs just a
 * count, since its changes alternate: keyRead flipped keyChanges times equals keyDown. Button
 * changes are queued whole because each carries its own point.
 */
#include "lib/input/input_latch.h"

#include <cstring>

namespace platform {

void latchKey(InputLatch& latch, int code, bool down)
{
    if (code < 0 || code > 255 || (latch.keyDown[code] != 0) == down)
        return;
    latch.keyDown[code] = down ? 1 : 0;
    // Two changes more than are kept undo each other: the key's state stays right.
    latch.keyChanges[code] = latch.keyChanges[code] < LatchedChangesMax ? latch.keyChanges[code] + 1
                                                                         : LatchedChangesMax - 1;
}

void latchPointer(InputLatch& latch, int32_t x, int32_t y)
{
    latch.pointerX = x;
    latch.pointerY = y;
}

void latchButton(InputLatch& latch, bool down, int32_t x, int32_t y)
{
    latchPointer(latch, x, y);
    if (latch.buttonDown == down)
        return;
    latch.buttonDown = down;
    // With down, up, down, up unread, a new down leaves down, up, down, so the queue still ends in
    // the state held now.
    if (latch.buttonChangeCount == LatchedChangesMax) {
        --latch.buttonChangeCount;  // the kept change before it, the opposite of this one, is undone
        return;
    }
    latch.buttonChanges[latch.buttonChangeCount++] = ButtonChange{down, x, y};
}

void releaseLatched(InputLatch& latch)
{
    const int32_t x = latch.pointerX;
    const int32_t y = latch.pointerY;
    // Unread changes and keyRead are cleared too, so no old tap is played after the release.
    latch = InputLatch{};
    latchPointer(latch, x, y);
}

void pollLatchedKeys(InputLatch& latch, uint8_t keys[256])
{
    for (int code = 0; code < 256; ++code) {
        if (latch.keyChanges[code] > 0) {
            latch.keyRead[code] ^= 1;
            --latch.keyChanges[code];
        }
        keys[code] = latch.keyRead[code] != 0 ? 0x80 : 0;
    }
}

void pollLatchedPointer(InputLatch& latch, int32_t& x, int32_t& y, bool& down)
{
    if (latch.buttonChangeCount == 0) {
        x = latch.pointerX;
        y = latch.pointerY;
        down = latch.buttonDown;
        return;
    }
    const ButtonChange change = latch.buttonChanges[0];
    std::memmove(latch.buttonChanges, latch.buttonChanges + 1,
                 sizeof(ButtonChange) * static_cast<size_t>(--latch.buttonChangeCount));
    x = change.x;
    y = change.y;
    down = change.down;
}

}  // namespace platform
