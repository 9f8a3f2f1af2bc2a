// What every drawing takes: the pre-transformed vertex of a quad and a
// decoded picture.
#pragma once

#include <cstdint>
#include <vector>

struct QuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(QuadVertex) == 28);

// A decoded picture: ARGB pixels with straight alpha.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false;  // every texel's alpha is 255 (storeTexture finds out)
    bool solid = false;   // every texel is the same colour (storeTexture finds out)
};
