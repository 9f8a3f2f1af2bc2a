// Holds keys, cursor and left button for the next poll of the headless
// backend, for unit tests that call pollInput or frameTick directly.
#pragma once

#include <cstdint>
#include <vector>

struct HeldInput {
    std::vector<int> keys = {};  // DirectInput codes held down
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    bool leftDown = false;
};

void holdForNextPoll(const HeldInput& input);
