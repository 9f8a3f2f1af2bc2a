// The real window: SDL video, events and the paced tick loop.
#pragma once

#include <string>

#include "platform/config.h"
#include "platform/tick_step.h"

namespace platform {

// gloamhall.ini's settings, over which the command line writes its own.
using WindowOptions = PortConfig;

// Opens the window, centred, 959 by 539 (or desktop full screen). False,
// with a message saying why, when there is none.
bool openWindow(const WindowOptions& options);

// The window's driver: calls step() every TickPeriod in the open window,
// asleep in between (back to back while windowReplaying), until the window is closed or the step ends the run;
// then closes the window.
void runWindowed(const TickStep& step);

// Closes the window (when open) and its controllers.
void closeWindow();

}  // namespace platform
