// Game controllers in the SDL window, followed through hotplug; each plays
// as the keyboard (see pad_keys.h).
#pragma once

#include <cstdint>

#include "lib/keys/pad_keys.h"

namespace platform {

// The controllers plugged in, followed through hotplug events.
void openGamepad(int deviceIndex);
void closeGamepad(int instanceId);
void closeAllGamepads();
// Every open controller's keys added to the table.
void readGamepads(uint8_t keys[256]);

// What the open controllers do with the pointer this tick: the right sticks
// move it (window pixels), a right shoulder button is the left mouse button.
struct PadPointer {
    int dx = 0;
    int dy = 0;
    bool button = false;
};
PadPointer readGamepadPointer();

}  // namespace platform
