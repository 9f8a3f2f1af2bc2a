// SDL ends its wait for events by sending a message to the window over a
// second X connection, also for the events it queues itself while it waits,
// such as the window's close. When the X server is slow, such a message can
// still be waiting when the window is destroyed over the first connection;
// the server then meets it after the window is gone, and Xlib's default error
// handler ends the game with "BadWindow ... X_SendEvent" (exit status 1) as
// SDL closes the second connection. The message would only have woken a wait
// that is over, so that error alone is let pass.
#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace platform {

namespace {

using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);

XErrorHandlerFunction previousHandler = nullptr;

int handleXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void passMessagesToClosedWindows()
{
    static bool installed = false;
    if (installed)
        return;
    // The library SDL's X11 driver loads: staying loaded, it keeps this
    // handler, which SDL's own safety net then calls as the one before it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return;
    auto setHandler = reinterpret_cast<XErrorHandlerFunction (*)(XErrorHandlerFunction)>(dlsym(x11, "XSetErrorHandler"));
    if (setHandler == nullptr)
        return;
    previousHandler = setHandler(handleXError);
    installed = true;
}

}  // namespace platform
