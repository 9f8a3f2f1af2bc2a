// Inflating the zlib stream of a PNG's image data (RFC 1950 around
// RFC 1951) into a buffer of the size the picture's header promises.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/png/checksums.h"

namespace platform::png {

struct InflateResult {
    const char* error = nullptr;  // why the stream is refused; nullptr when it is sound
    size_t written = 0;           // bytes of out filled
};

// Inflates the zlib stream in[0, inSize) into out[0, outSize) and checks its
// header and Adler-32. A stream that would write past outSize is refused;
// one that ends before filling out is not (written says how far it got).
// Never reads or writes outside the two ranges, whatever the input.
InflateResult inflateZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                          Checksums checksums = Checksums::Checked);

}  // namespace platform::png
