// The software device that stands in for Direct3D 9: a 959 by 539 ARGB back
// buffer, the fixed render state, the frame operations and the text font.
#pragma once

#include <cstdint>

#include "gfx/device_state.h"

// Creates the device, the render state and the font, then sets up input and
// sound. False when the picture cannot be presented ("CreateDevice() - FAILED").
bool initGraphics();
void applyRenderState();
void createTextFont();
void restoreDevice();
void releaseGraphics();  // device, quad buffer, text font, in that order

void beginFrame();  // clear the back buffer to opaque black
void endFrame();    // present the whole back buffer

// Draws up to count leading characters of text (-1: all of it) into rect.
void drawText(const char16_t* text, int32_t count, const TextRect& rect, uint32_t format, uint32_t colour);
