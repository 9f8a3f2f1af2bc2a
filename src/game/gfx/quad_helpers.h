// The two drawing shapes every screen repeats: a picture at an alpha that
// leaves its bank opaque white again, and a quad over the whole screen.
#pragma once

#include <cstdint>

struct SpriteBank;

// Places the bank's quad over the whole 960 by 540 layout grid, which maps
// exactly onto the 959 by 539 back buffer.
void setQuadFullScreen(SpriteBank& bank);

// Draws one picture of the bank at its current position at the given alpha,
// then restores the bank to opaque white.
void drawAtAlpha(SpriteBank& bank, int32_t slot, int32_t alpha);

// A cover or fade: the picture over the whole screen at the given alpha.
void drawFullScreenAtAlpha(SpriteBank& bank, int32_t slot, int32_t alpha);
