// Small pictures and back-buffer probes for the graphics tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/device.h"
#include "gfx/sprite.h"

// A texture of the given pixels (row by row) stored and put into bank's slot.
const Texture* putTexture(SpriteBank& bank, int slot, int width, int height, std::vector<uint32_t> pixels);

inline uint32_t pixelAt(int x, int y) { return gfxDevice.backBuffer[size_t(y) * BackBufferWidth + x]; }

// The bounding box of the pixels that differ from the cleared frame.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive; all 0 when nothing drawn
    bool operator==(const Box&) const = default;
};
Box changedBox(uint32_t cleared = 0xFF000000u);

// A 24-bit BMP file of one colour.
std::vector<uint8_t> bmpFile(int width, int height, uint32_t rgb);

// An image pack of these image files, in order.
std::vector<uint8_t> packFile(const std::vector<std::vector<uint8_t>>& images);
