// The C library's srand() and rand() (0..RAND_MAX = 2^31 - 1), with glibc's
// sequence on every target.
#pragma once

#include <cstdint>

namespace platform {

void seedRandom(uint32_t seed);
int32_t nextRandom();

}  // namespace platform
