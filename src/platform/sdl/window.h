// The real window: SDL video, events and the paced tick loop.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct WindowOptions {
    bool fullscreen = false;
    std::string scale = "aspect";   // aspect | integer | stretch
    std::string filter = "nearest"; // nearest | linear
    bool vsync = false;
};

// Opens the window and runs tick() every 15 ms until the window is closed.
// Returns the process exit status.
int runWindowed(const WindowOptions& options, const std::function<void()>& tick);

}  // namespace platform
