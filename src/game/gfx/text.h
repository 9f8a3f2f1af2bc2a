// The baked text face behind drawText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/device_state.h"
#include "gfx/glyph_file.h"

// The glyph file in the data folder, and the most of it that is read.
constexpr std::string_view GlyphFilePath = "text\\glyphs.bin";
constexpr size_t MaxGlyphFileBytes = size_t{16} << 20;

// Picks the face of this cell height and weight for drawText, reading the
// glyph file on first use; a missing or damaged file warns once, and then no
// face is found. False when there is none.
bool openTextFace(int32_t cellHeight, int32_t weight);

// Takes the faces of a glyph file's bytes in place of those read before; a
// damaged file leaves none and warns naming it. True when it is sound.
bool useGlyphFile(const uint8_t* bytes, size_t size, std::string_view name);

// Forgets the faces, so that the next openTextFace reads the file again.
void forgetGlyphFile();

// The units drawText draws: up to the terminator, at most count of them when
// count is not negative.
std::u16string drawnUnits(const char16_t* text, int32_t count);

// drawText's drawing, at once (drawText itself skips a text that repeats the
// last frame's draw, see frame_memory.h).
void drawTextNow(const char16_t* text, int32_t count, const TextRect& rect, uint32_t format, uint32_t colour);
