#include "platform/sdl/window.h"

namespace platform {

int runWindowed(const WindowOptions&, const std::function<void()>&) { return 1; }

}  // namespace platform
