/*
 * Defines the single instances of the graphics records that the drawing code shares.
 */
#include "gfx/device_state.h"

GfxDevice gfxDevice;
PresentParams presentParams;
QuadBuffer quadBuffer;
TextFont textFont;
