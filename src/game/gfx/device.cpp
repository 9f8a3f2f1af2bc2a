#include "gfx/device.h"

GfxDevice gfxDevice;
PresentParams presentParams;
QuadBuffer quadBuffer;
TextFont textFont;

bool initGraphics() { return true; }
void applyRenderState() {}
void createTextFont() {}
void restoreDevice() {}
void releaseGraphics() {}
void beginFrame() {}
void endFrame() {}
