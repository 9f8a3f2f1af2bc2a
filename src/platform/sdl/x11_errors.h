// The one X error the window lets pass (see x11_errors.cpp).
#pragma once

namespace platform {

// Installs, before SDL opens its X connections, an Xlib error handler that
// ignores a message sent to a window that is gone and hands every other
// error to the handler before it. Does nothing without libX11.
void passMessagesToClosedWindows();

}  // namespace platform
