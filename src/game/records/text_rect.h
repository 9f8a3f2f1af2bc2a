// A rectangle of the picture that text is laid out in, edges in pixels.
#pragma once

#include <cstdint>

struct TextRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
