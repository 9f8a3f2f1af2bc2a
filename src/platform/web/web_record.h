// The browser backend's one record, shared by its tick loop and page layout
// (window.cpp), its input (input.cpp) and its presentation (present.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "lib/input/input_latch.h"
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
    bool pauseOnFocusLoss = true;  // gloamhall.ini's pause_on_focus_loss
    bool pausedForFocus = false;
    ScaleMode scaleMode = ScaleMode::Aspect;
    // The page as the cursor sees it: its size in CSS pixels and in device
    // pixels, like the window's size and its output.
    WindowGeometry geometry;
    // The keys by DirectInput code and the pointer in CSS pixels of the
    // page, as each poll reads them (no tap lost, a press read where it was).
    InputLatch input;
    int swallowedKey = -1;         // the Enter of Alt+Enter, kept from the game until released
    std::vector<uint8_t> frameRgba;  // the latest frame, as the canvas takes it
    bool frameWaiting = false;       // presented but not yet put on the canvas
};

extern WebRecord webRecord;

// What every input of the page goes through: its keyboard and mouse, and
// touch controls. Keys by DirectInput code; points in CSS pixels of the page
// (as MouseEvent.clientX and clientY). A press and release before the next
// tick still reads as down for one tick; the tick after a press reads the
// cursor where the button went down.
void pressKey(int code);
void releaseKey(int code);
void moveCursor(int32_t pageX, int32_t pageY);
void pressLeftButton(int32_t pageX, int32_t pageY);
void releaseLeftButton(int32_t pageX, int32_t pageY);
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
