// The real window: SDL video, events and the paced tick loop.
#pragma once

#include <functional>
#include <string>

#include "platform/config.h"

namespace platform {

// gloamhall.ini's settings, over which the command line writes its own.
using WindowOptions = PortConfig;

// Opens the window, centred, 959 by 539 (or desktop full screen). False,
// with a message saying why, when there is none.
bool openWindow(const WindowOptions& options);

// Runs tick() every 15 ms in the open window until it is closed or the
// runner asks to quit, then closes the window.
void runWindowed(const std::function<void()>& tick);

// Closes the window (when open) and its controllers.
void closeWindow();

}  // namespace platform
