// The one drawing path of the software device: an axis-aligned textured
// rectangle from a bank's four vertices, with the fixed pipeline's rules
// (pixel centres on integers, top-left fill, nearest texel, u mirrored,
// v wrapped, counter-clockwise culled).
#pragma once

#include "gfx/blend.h"
#include "gfx/texture.h"

#include <array>
#include <cstdint>

enum class BlendMode { InvSrcAlpha, DestAlpha };

// The back buffer, sized on first use (and after anything resized it).
uint32_t* backBufferPixels();
// False when the back buffer is yet to be sized (anew): it holds no frame.
bool backBufferSized();
// Fills the back buffer with opaque black.
void clearBackBuffer();

// Draws the quad with the texture into the back buffer at once (drawQuad
// skips a quad that repeats the last frame's draw, see frame_memory.h).
void rasteriseQuadNow(const std::array<QuadVertex, 4>& quad, const Texture& texture, BlendMode mode);

// The quad writes every pixel of the back buffer with its texture's own,
// whatever was there: a clear before it is needless.
bool quadCoversBackBuffer(const std::array<QuadVertex, 4>& quad, const Texture& texture, BlendMode mode);
