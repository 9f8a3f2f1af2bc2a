// The browser backend's one record, shared by its tick loop and page layout
// (window.cpp), its input (input.cpp) and its presentation (present.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "lib/view/back_buffer.h"
#include "lib/view/view.h"
#include "platform/tick_step.h"
#include "platform/web/tick_pacer.h"

namespace platform {

struct WebRecord {
    bool open = false;
    TickStep step;
    TickPacer pacer;
    bool hidden = false;           // the tab is in the background
    bool steppedByHand = false;    // ticks only through web_step_ticks (tests, bug reports)
    bool focused = true;
    ScaleMode scaleMode = ScaleMode::Aspect;
    // The page as the cursor sees it: its size in CSS pixels and in device
    // pixels, like the window's size and its output.
    WindowGeometry geometry;
    uint8_t heldKeys[256] = {};    // DirectInput codes down now
    // Keys and the left button that went down since the last poll: a tap
    // shorter than a tick still reads as down once, so it is not lost.
    uint8_t tappedKeys[256] = {};
    int swallowedKey = -1;         // the Enter of Alt+Enter, kept from the game until released
    int32_t mouseX = 0;            // CSS pixels in the page
    int32_t mouseY = 0;
    bool leftHeld = false;
    bool leftTapped = false;
    std::vector<uint8_t> frameRgba;  // the latest frame, as the canvas takes it
    bool frameWaiting = false;       // presented but not yet put on the canvas
};

extern WebRecord webRecord;

// Lets go of every key and the button (focus lost, tab hidden).
void releaseAllInput();
// Registers the keyboard, mouse and focus handlers on the page.
void listenForInput();
// Puts the latest presented frame on the canvas, when there is a new one.
void putWaitingFrame();
// Full screen and back (the page's button, F11, Alt+Enter).
void toggleFullscreen();
// Whether a sync of the save folder to the browser's storage is under way.
bool saveStorageBusy();

}  // namespace platform
