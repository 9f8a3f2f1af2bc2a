// The reference row blends, a pixel at a time: every vector kernel gives
// exactly their pixels (blend.h says what each computes).
#pragma once

#include <cstdint>

// a * b / 255 rounded, exact for products of two bytes.
inline uint32_t div255(uint32_t n) { return (n + 128 + ((n + 128) >> 8)) >> 8; }

void blendRowScalar(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaqueSource);
void blendSolidRowScalar(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaqueSource);
void blendRowDestAlphaScalar(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha);
