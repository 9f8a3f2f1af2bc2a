#include "gfx/device.h"

void drawText(const char16_t*, int32_t, const TextRect&, uint32_t, uint32_t) {}
