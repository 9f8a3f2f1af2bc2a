// Keyboard and mouse events between two polls of the game, made into what
// each poll reads. Each change of a key or of the left button is read by a
// poll of its own, in order: a key pressed and released before the next poll
// reads as down for one poll, one released and pressed again reads as up for
// one and then down, so no tap is lost however short. A change of the
// button is read at the point where it happened, not where the pointer is
// at the poll: a press followed by a move within one tick still lands on
// what was under the pointer when the button went down. Plain C++: the SDL
// window and the browser feed it from their events.
#pragma once

#include <cstdint>

namespace platform {

// Changes of one key, or of the button, kept for the polls to come; a burst
// beyond it (faster than any hand) drops its last press and release.
constexpr int LatchedChangesMax = 4;

struct ButtonChange {
    bool down = false;
    int32_t x = 0;
    int32_t y = 0;
};

struct InputLatch {
    uint8_t keyDown[256] = {};       // each DirectInput code as of its latest event
    uint8_t keyRead[256] = {};       // as the last poll read it
    uint8_t keyChanges[256] = {};    // changes the polls have not read yet
    int32_t pointerX = 0;            // the pointer as of its latest event
    int32_t pointerY = 0;
    bool buttonDown = false;         // the left button as of its latest event
    ButtonChange buttonChanges[LatchedChangesMax];  // not read yet, oldest first
    int buttonChangeCount = 0;
};

// A key's event (a repeat, or a key already in that state, changes nothing).
void latchKey(InputLatch& latch, int code, bool down);
void latchPointer(InputLatch& latch, int32_t x, int32_t y);
// The left button going down or up at a point (which the pointer moves to).
void latchButton(InputLatch& latch, bool down, int32_t x, int32_t y);
// Lets go of every key and the button (focus lost): the next poll reads all up.
void releaseLatched(InputLatch& latch);

// One poll of the keyboard: bit 7 of keys[code] set when the key is down
// for this poll.
void pollLatchedKeys(InputLatch& latch, uint8_t keys[256]);
// One poll of the mouse: the button, and the point of its change when this
// poll reads one, else the pointer.
void pollLatchedPointer(InputLatch& latch, int32_t& x, int32_t& y, bool& down);

}  // namespace platform
