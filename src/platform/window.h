// The windowed contract every windowed backend keeps (the SDL window in
// sdl/, the page's canvas in web/): open the window, drive the ticks in it,
// close it. What it serves the game is in backend.h's namespace windowed.
#pragma once

#include <string>

#include "lib/config/config.h"
#include "platform/tick_step.h"

namespace platform {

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
