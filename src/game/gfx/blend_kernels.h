// The row kernels of each processor path, behind the functions of blend.h.
#pragma once

#include <cstdint>

#ifdef __x86_64__
// Declares the vector kernels that blend.cpp calls, each group only on the target that can build
// it. The caller must first make sure the processor runs the path. AVX-512 has only the blend and
// the copy, its other rows going to AVX2.
void blendRowAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaque);
void blendRowDestAlphaAvx2(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha);
void blendSolidRowAvx2(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaque);
void copyRowAvx2(uint32_t* dst, const uint32_t* src, int count);
void blendRowAvx512(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaque);
void copyRowAvx512(uint32_t* dst, const uint32_t* src, int count);
#endif

#ifdef __wasm_simd128__
// No destination-alpha kernel here: that blend stays scalar.
void blendRowSimd128(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaque);
void blendSolidRowSimd128(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaque);
void copyRowSimd128(uint32_t* dst, const uint32_t* src, int count);
#endif
