// Row blends of the software device. The scalar functions (blend_scalar.h)
// are the reference; the AVX2 and AVX-512 ones, taken when the processor has
// them, give exactly their pixels eight or sixteen at a time, the browser's
// WebAssembly SIMD ones four at a time.
#pragma once

#include <cstdint>

#include "gfx/blend_scalar.h"

// In order of speed; Simd128 is WebAssembly's (the browser build).
enum class BlendPath { Scalar, Simd128, Avx2, Avx512 };

// The path the row functions take; starts at the fastest one this processor
// runs up to the ceiling (the records' reset puts it back there). The
// benchmarks lower the ceiling to measure a slower path where a faster runs.
extern BlendPath blendPath;
extern BlendPath blendPathCeiling;
BlendPath fastestBlendPath();
bool blendPathRuns(BlendPath path);

// An opaque row at vertex alpha 255: the source's pixels as they are.
void copyRow(uint32_t* dst, const uint32_t* src, int count);

// src * srcA + dst * (1 - srcA) on all four channels, srcA being the source
// alpha times vertexAlpha (opaqueSource: every source alpha is 255, so srcA
// is vertexAlpha). The alpha channel blends srcA itself.
void blendRow(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaqueSource = false);

// blendRow with every source pixel the same colour (a one-colour picture,
// such as the black of covers and fades), without a source row.
void blendSolidRow(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaqueSource);

// src * srcA + dst * dstA on all four channels, saturating at 255.
void blendRowDestAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha);
