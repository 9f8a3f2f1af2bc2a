/*
 * Draws the close icon and tests the cursor against the same centred square, 80 pixels wide around
 * (900, 475), so the picture and its click area stay matched.
 */
#include "frontend/close_icon.h"

#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "input/input.h"

constexpr float CloseIconX = 900;
constexpr float CloseIconY = 475;
constexpr float CloseIconSize = 80;
constexpr int32_t CloseIconPicture = 22;

void drawCloseIcon(int32_t alpha)
{
    setQuadCentred(mapobjBank, CloseIconX, CloseIconY, CloseIconSize, CloseIconSize);
    drawAtAlpha(mapobjBank, CloseIconPicture, alpha);
}

bool cursorOnCloseIcon() { return hitCentred(CloseIconX, CloseIconY, CloseIconSize, CloseIconSize); }
