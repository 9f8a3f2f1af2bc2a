// Which backend serves the platform calls; chosen once by main.
#pragma once

#include <cstdint>

namespace platform {

enum class Backend { Headless, Window };
extern Backend activeBackend;

namespace headless {
// What the headless backend reports from the next poll on (tests and the
// input script set it): keys held by DirectInput code, the cursor in client
// pixels and the left button.
void holdInput(const uint8_t keysDown[256], int32_t cursorX, int32_t cursorY, bool leftDown);
void readKeyboard(uint8_t keys[256]);
void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown);
void presentFrame(const uint32_t* argb, int width, int height);
}  // namespace headless

namespace sdl {
void readKeyboard(uint8_t keys[256]);
void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown);
void presentFrame(const uint32_t* argb, int width, int height);
bool presentationWasReset();
}  // namespace sdl

}  // namespace platform
