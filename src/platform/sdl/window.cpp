#include "platform/sdl/window.h"

#include "platform/backend.h"

namespace platform {

int runWindowed(const WindowOptions&, const std::function<void()>&) { return 1; }

namespace sdl {
void readKeyboard(uint8_t keys[256])
{
    for (int k = 0; k < 256; ++k)
        keys[k] = 0;
}
void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    clientX = 0;
    clientY = 0;
    leftDown = false;
}
void presentFrame(const uint32_t*, int, int) {}
bool presentationWasReset() { return false; }
}  // namespace sdl

}  // namespace platform
