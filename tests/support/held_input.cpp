/*
 * Turns a list of key codes into the key table the headless backend holds.
 */
#include "support/held_input.h"

#include "platform/backend.h"

void holdForNextPoll(const HeldInput& input)
{
    uint8_t keys[256] = {};
    for (const int code : input.keys)
        keys[code & 0xFF] = 1;
    platform::headless::holdInput(keys, input.cursorX, input.cursorY, input.leftDown);
}
