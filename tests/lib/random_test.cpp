// The game's random numbers are glibc's rand() on every target: the same
// sequence as the C library of the native build for seeds small, large,
// zero and past INT32_MAX (which glibc takes as negative).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

namespace {

TEST(Random, TheSequenceOfGlibcsRandForEverySeed)
{
    for (const uint32_t seed : {0u, 1u, 2u, 42u, 123456u, 127773u, 2147483646u, 2147483647u, 2147483648u,
                                3000000000u, 4294967295u}) {
        std::srand(seed);
        platform::seedRandom(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(platform::nextRandom(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}

}  // namespace
