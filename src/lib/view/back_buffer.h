// The size of the picture: the game's back buffer, which the platform shows
// scaled into the window and writes into screenshots.
#pragma once

constexpr int BackBufferWidth = 959;
constexpr int BackBufferHeight = 539;
