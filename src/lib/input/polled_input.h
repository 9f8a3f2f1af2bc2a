// One tick's input as the game read it: the keyboard by DirectInput code
// and the cursor in picture pixels with the left button.
#pragma once

#include <cstdint>

namespace platform {

struct PolledInput {
    uint8_t keys[256] = {};  // bit 7 set = down
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    bool leftDown = false;
};

}  // namespace platform
