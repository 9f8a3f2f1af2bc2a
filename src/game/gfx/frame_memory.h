// The draws whose pixels the back buffer holds, wrapped around the raster and
// the text: drawQuad and drawText come through here. A frame that repeats the last
// finished frame's draws exactly (same pictures, places, colours, blends and
// texts, in the same order) would give the same pixels again, so it is not
// cleared, drawn or shown: an idle screen costs almost nothing. The first draw
// that departs clears the buffer and draws the ones before it, so the buffer
// then holds what drawing every one at once would have given.
#pragma once

#include "gfx/device_state.h"
#include "gfx/raster.h"
#include "gfx/texture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One draw of a frame: a textured quad, or a text when texture is null.
struct FrameDraw {
    const Texture* texture = nullptr;
    std::array<QuadVertex, 4> quad = {};
    BlendMode mode = BlendMode::InvSrcAlpha;
    std::u16string text;  // the characters drawn, count applied
    TextRect rect = {};
    uint32_t format = 0;
    uint32_t colour = 0;
};

struct FrameMemory {
    std::vector<FrameDraw> shown;    // the draws of the last finished frame
    std::vector<FrameDraw> current;  // the open frame's draws so far
    bool holdsShown = false;         // the back buffer holds exactly shown's pixels
    bool repeating = false;          // the open frame's draws so far repeat shown's first ones, undrawn
    bool currentWhole = false;       // current holds every draw since the open frame's clear
    uint64_t repeatedFrames = 0;     // frames found unchanged: neither drawn nor shown
};

extern FrameMemory frameMemory;

// beginFrame: true when the back buffer holds the last frame, whose clear then
// waits until a draw departs from it.
bool startFrameDraws();
// Every draw: drawn now, unless it repeats the last frame so far (never
// outside a frame).
void drawQuadRemembered(const std::array<QuadVertex, 4>& quad, const Texture& texture, BlendMode mode);
void drawTextRemembered(std::u16string units, const TextRect& rect, uint32_t format, uint32_t colour);
// endFrame: true when the frame repeated the last one whole (nothing to show);
// otherwise the back buffer is complete and the frame is remembered.
bool finishFrameDraws();
// The back buffer was changed or its textures or face went away: the next
// frame is drawn in full.
void forgetLastFrame();
