// Rows of random ARGB pixels for the kernel tests; opaque: every alpha 255.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint32_t> randomPixels(size_t count, std::mt19937& random, bool opaque)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& pixel : pixels)
        pixel = opaque ? random() | 0xFF000000u : random();
    return pixels;
}
