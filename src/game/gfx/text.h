// The glyph cache behind drawText.
#pragma once

#include "gfx/device.h"

#include <cstdint>

// Forgets every cached glyph (the face was opened anew).
void clearGlyphCache();

// drawText's drawing, at once (drawText itself skips a text that repeats the
// last frame's draw, see frame_memory.h).
void drawTextNow(const char16_t* text, int32_t count, const TextRect& rect, uint32_t format, uint32_t colour);
