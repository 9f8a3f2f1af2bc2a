// Routes the calls that differ between the window and the headless runner.
#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

Backend activeBackend = Backend::Headless;
PolledInput lastPolledInput;
bool windowReplaying = false;

// With windowReplaying set, a window run takes its keys and mouse from the state
// headless::holdInput stored, while its frames still go to the window and close requests still
// come from it.
static bool readsWindowInput() { return activeBackend == Backend::Window && !windowReplaying; }

void readKeyboard(uint8_t keys[256])
{
    if (readsWindowInput())
        windowed::readKeyboard(keys);
    else
        headless::readKeyboard(keys);
    // Keeps a copy of what the caller was given, whichever side it came from. This call updates
    // the keys alone and readMouse the cursor and button, so lastPolledInput describes one moment
    // only after both have run.
    for (int k = 0; k < 256; ++k)
        lastPolledInput.keys[k] = keys[k];
}

void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    if (readsWindowInput())
        windowed::readMouse(clientX, clientY, leftDown);
    else
        headless::readMouse(clientX, clientY, leftDown);
    lastPolledInput.cursorX = clientX;
    lastPolledInput.cursorY = clientY;
    lastPolledInput.leftDown = leftDown;
}

void presentFrame(const uint32_t* argb, int width, int height)
{
    if (activeBackend == Backend::Window)
        windowed::presentFrame(argb, width, height);
    else
        headless::presentFrame(argb, width, height);
}

bool presentationWasReset() { return activeBackend == Backend::Window && windowed::presentationWasReset(); }

bool closeRequested()
{
    return activeBackend == Backend::Window ? windowed::closeRequested() : headless::closeRequested();
}

}  // namespace platform
