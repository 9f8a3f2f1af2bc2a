// The Windows window's one record, shared by its message handling
// (window.cpp), its input (input.cpp), its presentation (present.cpp) and
// its comforts. Only src/platform/win32/ includes this.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/config/config.h"
#include "lib/input/input_latch.h"
#include "lib/view/back_buffer.h"
#include "lib/view/view.h"

namespace platform::win32 {

struct WindowRecord {
    HWND window = nullptr;
    ScaleMode scaleMode = ScaleMode::Aspect;
    bool linearFilter = false;
    bool vsync = false;
    bool focused = false;
    bool closed = false;
    bool repaint = true;                // the window needs the picture again
    bool fullscreen = false;
    WINDOWPLACEMENT windowedPlacement{}; // where the window was before full screen
    LONG_PTR windowedStyle = 0;
    bool sizing = false;                // inside the system's move or size loop
    InputLatch input;                   // keys by DirectInput code, the pointer in client pixels
    int swallowedKey = -1;              // the Enter of Alt+Enter, kept from the game until released
    std::vector<uint32_t> shownFrame;   // the last frame the game presented, for showing it again
    KeyBindings bindings = defaultKeyBindings();
    bool pauseOnFocusLoss = false;
    bool pausedForFocus = false;
};

extern WindowRecord windowRecord;

// The client area's size in pixels.
SIZE clientSize();

// Presentation (present.cpp): Direct3D 9 when a device can be had, else GDI.
void openPresenter();
void closePresenter();
// The client area changed size: the presenter follows it.
void resizePresenter();
// Shows the kept frame (windowRecord.shownFrame) as the view places it.
void showFrame();

// Game controllers through XInput (gamepad.cpp), loaded when there.
void openGamepads();
void readGamepads(uint8_t keys[256]);
// The right sticks move the cursor (pixels a tick), a right shoulder is the left button.
void readGamepadPointer(int& dx, int& dy, bool& button);

}  // namespace platform::win32
