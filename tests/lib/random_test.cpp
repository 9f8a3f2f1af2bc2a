// The game's random numbers are glibc's rand() on every target, whatever C
// library the target has (Windows' rand() is another generator): draws of
// glibc's sequence, stored, for seeds small, large, zero (which glibc takes
// as 1) and past INT32_MAX (which glibc takes as negative).
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"

namespace {

struct GlibcDraws {
    uint32_t seed;
    int32_t first[4];  // draws 1 to 4
    int32_t hundredth;
    int32_t thousandth;
};

// From glibc 2.36: srand(seed), then rand() a thousand times.
constexpr GlibcDraws glibcDraws[] = {
    {0u, {1804289383, 846930886, 1681692777, 1714636915}, 1956297539, 1143565421},
    {1u, {1804289383, 846930886, 1681692777, 1714636915}, 1956297539, 1143565421},
    {2u, {1505335290, 1738766719, 190686788, 260874575}, 1182952155, 2057566690},
    {42u, {71876166, 708592740, 1483128881, 907283241}, 1937498036, 896784309},
    {123456u, {1303402199, 1406886723, 391888296, 1607856518}, 1114933994, 212119434},
    {127773u, {493846017, 862968434, 449042396, 327861683}, 1174696529, 17342991},
    {2147483646u, {1320593690, 1199968952, 1432693999, 317934276}, 324161823, 1443663495},
    {2147483647u, {1065668062, 2142264300, 1066566375, 1064012770}, 1242081274, 1698607095},
    {2147483648u, {1336741213, 1210407648, 1447044896, 337392383}, 2134966570, 193932953},
    {3000000000u, {2058147116, 854483408, 922419988, 286396165}, 926911480, 973692164},
    {4294967295u, {254925627, 1205188300, 366127624, 1401405153}, 1229564197, 1892540048},
};

TEST(Random, TheSequenceOfGlibcsRandForEverySeed)
{
    for (const GlibcDraws& expected : glibcDraws) {
        platform::seedRandom(expected.seed);
        int32_t draws[1000];
        for (int32_t& draw : draws)
            draw = platform::nextRandom();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(draws[i], expected.first[i]) << "seed " << expected.seed << ", draw " << i + 1;
        EXPECT_EQ(draws[99], expected.hundredth) << "seed " << expected.seed;
        EXPECT_EQ(draws[999], expected.thousandth) << "seed " << expected.seed;
    }
}

}  // namespace
