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

// Opens the window, centred, 959 by 539 (or desktop full screen). False,
// with a message saying why, when there is none.
bool openWindow(const WindowOptions& options);

// Opens the window and runs tick() every 15 ms until it is closed. Returns
// the process exit status.
int runWindowed(const WindowOptions& options, const std::function<void()>& tick);

}  // namespace platform
