// The close icon that both pages of the in-game menu show, bottom right.
#pragma once

#include <cstdint>

// Pictures that are not highlighted are drawn at this alpha.
constexpr int32_t DimmedAlpha = 75;

void drawCloseIcon(int32_t alpha);
bool cursorOnCloseIcon();
