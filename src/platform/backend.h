// Which backend serves the platform calls; chosen once by main.
#pragma once

#include <cstdint>

namespace platform {

enum class Backend { Headless, Window };
extern Backend activeBackend;

namespace headless {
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
