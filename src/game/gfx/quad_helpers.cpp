/*
 * The helpers write position and alpha into the bank's single quad; full-screen placement stays
 * there after the draw, while alpha returns to 255.
 */
#include "gfx/quad_helpers.h"

#include "gfx/sprite.h"

void setQuadFullScreen(SpriteBank& bank)
{
    setQuadCentred(bank, 480.0f, 270.0f, 960.0f, 540.0f);
}

void drawAtAlpha(SpriteBank& bank, int32_t slot, int32_t alpha)
{
    setQuadAlpha(bank, alpha);
    drawQuad(bank, slot);
    setQuadAlpha(bank, 255);
}

void drawFullScreenAtAlpha(SpriteBank& bank, int32_t slot, int32_t alpha)
{
    setQuadFullScreen(bank);
    drawAtAlpha(bank, slot, alpha);
}
