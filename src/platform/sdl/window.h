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

// Runs tick() every 15 ms in the open window until it is closed or the
// runner asks to quit, then closes the window.
void runWindowed(const std::function<void()>& tick);

// Closes the window (when open) and its controllers.
void closeWindow();

}  // namespace platform
