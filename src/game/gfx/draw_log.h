// A test-only log of the draws of a frame, written by the drawing calls.
#pragma once

#include "gfx/device_state.h"
#include "gfx/texture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SpriteBank;

// When drawLog points at a vector, every drawQuad, drawQuadDestAlpha and
// drawText appends one entry.
struct DrawRecord {
    const SpriteBank* bank = nullptr;  // null for text
    int32_t slot = 0;
    std::array<QuadVertex, 4> quad = {};
    bool destAlpha = false;
    bool text = false;
    // For text: the characters drawn (count applied), rectangle, format, colour.
    std::u16string drawnText;
    TextRect rect = {};
    uint32_t format = 0;
    uint32_t colour = 0;
};
extern std::vector<DrawRecord>* drawLog;

// drawText's entry: the characters drawn (count applied), where and how.
void logTextDraw(const std::u16string& units, const TextRect& rect, uint32_t format, uint32_t colour);
