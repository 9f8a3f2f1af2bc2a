// A picture as a decoder leaves it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // width * height pixels, row by row, straight alpha
    const char* refusal = nullptr;  // when the decoder refused the file: why, for the warning
};

}  // namespace platform
