/*
 * Sends each row operation to the kernel of the path held in blendPath, with the scalar code as
 * the last resort. The path is chosen once at start-up from what the processor runs and the
 * ceiling allows, and the row functions read it on every call without checking the processor
 * again.
 */
#include "gfx/blend.h"

#include "gfx/blend_kernels.h"

#include <cstring>
#include <initializer_list>

// A constant initialiser, so the ceiling is already in place when blendPath's own initialiser runs
// code that reads it.
BlendPath blendPathCeiling = BlendPath::Avx512;
BlendPath blendPath = fastestBlendPath();

bool blendPathRuns(BlendPath path)
{
#ifdef __x86_64__
    // The processor check may run from a static initialiser, before the
    // compiler's own set-up.
    __builtin_cpu_init();
    switch (path) {
    case BlendPath::Scalar: return true;
    case BlendPath::Simd128: return false;
    case BlendPath::Avx2: return __builtin_cpu_supports("avx2");
    // Both are needed: the kernels' byte and 16-bit word operations on 512-bit vectors belong to
    // avx512bw.
    case BlendPath::Avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }
    return false;
#else
#ifdef __wasm_simd128__
    return path == BlendPath::Scalar || path == BlendPath::Simd128;
#else
    return path == BlendPath::Scalar;
#endif
#endif
}

// Tries the paths from the fastest down; with the ceiling at Avx2, Avx512 is passed over even
// where it runs. Lowering the ceiling changes nothing until the result is stored in blendPath.
BlendPath fastestBlendPath()
{
    for (BlendPath path : {BlendPath::Avx512, BlendPath::Avx2, BlendPath::Simd128})
        if (path <= blendPathCeiling && blendPathRuns(path))
            return path;
    return BlendPath::Scalar;
}

void copyRow(uint32_t* dst, const uint32_t* src, int count)
{
#ifdef __x86_64__
    if (blendPath == BlendPath::Avx512)
        return copyRowAvx512(dst, src, count);
    if (blendPath == BlendPath::Avx2)
        return copyRowAvx2(dst, src, count);
#endif
#ifdef __wasm_simd128__
    if (blendPath == BlendPath::Simd128)
        return copyRowSimd128(dst, src, count);
#endif
    // Four bytes a pixel; the two rows must not overlap.
    std::memcpy(dst, src, size_t(count) * 4);
}

void blendRow(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, bool opaqueSource)
{
#ifdef __x86_64__
    if (blendPath == BlendPath::Avx512)
        return blendRowAvx512(dst, src, count, vertexAlpha, opaqueSource);
    if (blendPath == BlendPath::Avx2)
        return blendRowAvx2(dst, src, count, vertexAlpha, opaqueSource);
#endif
#ifdef __wasm_simd128__
    if (blendPath == BlendPath::Simd128)
        return blendRowSimd128(dst, src, count, vertexAlpha, opaqueSource);
#endif
    // For an opaque source at vertex alpha 128, channels 200 over 100 give (200 * 128 + 100 * 127)
    // / 255, rounded to 150.
    blendRowScalar(dst, src, count, vertexAlpha, opaqueSource);
}

void blendSolidRow(uint32_t* dst, uint32_t colour, int count, uint32_t vertexAlpha, bool opaqueSource)
{
#ifdef __x86_64__
    if (blendPath >= BlendPath::Avx2)  // the AVX2 kernel serves the AVX-512 path too
        return blendSolidRowAvx2(dst, colour, count, vertexAlpha, opaqueSource);
#endif
#ifdef __wasm_simd128__
    if (blendPath == BlendPath::Simd128)
        return blendSolidRowSimd128(dst, colour, count, vertexAlpha, opaqueSource);
#endif
    blendSolidRowScalar(dst, colour, count, vertexAlpha, opaqueSource);
}

void blendRowDestAlpha(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha)
{
#ifdef __x86_64__
    if (blendPath >= BlendPath::Avx2)  // the AVX2 kernel serves the AVX-512 path too
        return blendRowDestAlphaAvx2(dst, src, count, vertexAlpha);
#endif
    // Simd128 ends here too, as this blend has no kernel of its own for it.
    blendRowDestAlphaScalar(dst, src, count, vertexAlpha);
}
