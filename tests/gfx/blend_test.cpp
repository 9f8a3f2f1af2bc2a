/*
 * Holds the AVX2 and AVX-512 pixel routines to the scalar ones, bit for bit. Rows are blended and
 * copied directly at many starts and lengths, then whole quads are drawn into the back buffer, and
 * each result is compared with a reference made from the same random pixels. The global blendPath
 * picks the routine, so it is set before the vector calls, and paths the processor lacks are left
 * out. A separate test covers how the ceiling limits the choice of path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "gfx/blend.h"
#include "gfx/device.h"
#include "gfx/gfx_fixture.h"
#include "gfx/sprite.h"
#include "shell/records.h"
#include "support/random_pixels.h"

namespace {

// The vector paths this processor runs.
std::vector<BlendPath> vectorPaths()
{
    // Stays empty when the processor runs neither, which makes the fixture skip. Scalar is not in
    // the list because it is the reference.
    std::vector<BlendPath> paths;
    for (BlendPath path : {BlendPath::Avx2, BlendPath::Avx512})
        if (blendPathRuns(path))
            paths.push_back(path);
    return paths;
}

const char* pathName(BlendPath path) { return path == BlendPath::Avx512 ? "AVX-512" : "AVX2"; }

class VectorBlend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so an empty list of
        // paths is reported as a skip and not as a pass that checked nothing.
        if (vectorPaths().empty())
            GTEST_SKIP() << "this processor has no AVX2";
        resetAllRecords();
    }
    void TearDown() override { resetAllRecords(); }
};

// Every vertex alpha over rows of random pixels, with lengths that leave a
// few pixels past the last whole group and start off the cache line.
TEST_F(VectorBlend, RowsMatchTheScalarReferenceForEveryVertexAlpha)
{
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(12);
    // 1021 is 63 * 16 + 13, so the full row leaves 13 pixels past its last group of sixteen and 5
    // past its last group of eight.
    constexpr int Length = 1021;
    for (BlendPath path : vectorPaths())
        for (uint32_t vertexAlpha = 0; vertexAlpha < 256; ++vertexAlpha)
            for (bool opaque : {false, true}) {
                SCOPED_TRACE(::testing::Message() << pathName(path) << ", vertex alpha " << vertexAlpha
                                                  << (opaque ? ", opaque source" : ""));
                const std::vector<uint32_t> source = randomPixels(Length, random, opaque);
                const std::vector<uint32_t> target = randomPixels(Length, random, false);
                for (int start : {0, 3}) {
                    for (int count : {Length - start, 7, 16, 19}) {
                        // Both start as copies of the whole target and are compared whole, so a
                        // write before or after the row fails too.
                        std::vector<uint32_t> expected = target, vectorised = target;
                        blendRowScalar(expected.data() + start, source.data(), count, vertexAlpha, opaque);
                        // Stays in force for blendSolidRow and blendRowDestAlpha below; the
                        // references are called by their scalar names.
                        blendPath = path;
                        blendRow(vectorised.data() + start, source.data(), count, vertexAlpha, opaque);
                        ASSERT_EQ(vectorised, expected) << "from " << start << ", " << count << " pixels";

                        // One colour over the whole row, as covers and fades draw it.
                        const std::vector<uint32_t> solid(size_t(count), source.front());
                        // The calls above have changed both copies, so they start from target
                        // again.
                        expected = target, vectorised = target;
                        blendRowScalar(expected.data() + start, solid.data(), count, vertexAlpha, opaque);
                        blendSolidRow(vectorised.data() + start, solid.front(), count, vertexAlpha, opaque);
                        ASSERT_EQ(vectorised, expected) << "one colour, from " << start << ", " << count;

                        expected = target, vectorised = target;
                        blendRowDestAlphaScalar(expected.data() + start, source.data(), count, vertexAlpha);
                        blendRowDestAlpha(vectorised.data() + start, source.data(), count, vertexAlpha);
                        ASSERT_EQ(vectorised, expected) << "dest alpha, from " << start << ", " << count;
                    }
                }
            }
}

// The opaque copy at every start of source and destination within a cache
// line and every length to well past it, leaving the pixels around the row
// alone.
// The source ends where the row does, so that the sanitizer build catches a
// read past it.
TEST_F(VectorBlend, CopiedRowsAreTheSourceAndNothingElse)
{
    std::mt19937 random(3);
    // The furthest row ends at 15 + 280 = 295, which leaves at least 25 pixels behind it to show a
    // stray write.
    const std::vector<uint32_t> target = randomPixels(320, random, false);
    for (BlendPath path : vectorPaths())
        for (int from = 0; from < 16; ++from)
            for (int count = 1; count <= 280; ++count) {
                const std::vector<uint32_t> source = randomPixels(size_t(from + count), random, true);
                for (int start = 0; start < 16; ++start) {
                    std::vector<uint32_t> expected = target, copied = target;
                    std::copy(source.begin() + from, source.end(), expected.begin() + start);
                    blendPath = path;
                    copyRow(copied.data() + start, source.data() + from, count);
                    ASSERT_EQ(copied, expected) << pathName(path) << " from " << from << " to " << start << ", "
                                                << count << " pixels";
                }
            }
}

// The blend's row ends (AVX-512: masked under 32 pixels; AVX2: a padded last
// group under 16; overlapping from there) at every start within a cache line
// and every length past the switch.
TEST_F(VectorBlend, BlendedRowsMatchTheReferenceAtEveryStartAndLength)
{
    std::mt19937 random(8);
    const std::vector<uint32_t> target = randomPixels(320, random, false);
    for (bool opaque : {false, true}) {
        const std::vector<uint32_t> source = randomPixels(300, random, opaque);
        for (BlendPath path : vectorPaths())
            for (uint32_t vertexAlpha : {128u, 201u})
                for (int start = 0; start < 16; ++start)
                    for (int count = 0; count <= 100; ++count) {
                        // With count 0 the reference stays equal to target, so an empty row may
                        // not change a pixel.
                        std::vector<uint32_t> expected = target, blended = target;
                        blendRowScalar(expected.data() + start, source.data(), count, vertexAlpha, opaque);
                        blendPath = path;
                        blendRow(blended.data() + start, source.data(), count, vertexAlpha, opaque);
                        ASSERT_EQ(blended, expected) << pathName(path) << (opaque ? ", opaque" : "") << ", alpha "
                                                     << vertexAlpha << " from " << start << ", " << count << " pixels";
                    }
    }
}

// A lowered ceiling gives the fastest path at or below it that runs, the
// ceiling itself whenever the processor runs it.
TEST(BlendPaths, TheCeilingHoldsTheFastestPathAtOrBelowIt)
{
    // This test has no fixture to reset the records, so the ceiling is put back by hand at the
    // end.
    const BlendPath before = blendPathCeiling;
    for (BlendPath ceiling : {BlendPath::Scalar, BlendPath::Avx2, BlendPath::Avx512}) {
        blendPathCeiling = ceiling;
        const BlendPath fastest = fastestBlendPath();
        // Relies on the enumerators rising from Scalar through Avx2 to Avx512.
        EXPECT_LE(fastest, ceiling);
        EXPECT_TRUE(blendPathRuns(fastest));
        // On a processor with AVX2 alone the Avx512 ceiling gives Avx2, so equality is asked only
        // where the ceiling itself runs.
        if (blendPathRuns(ceiling)) {
            EXPECT_EQ(fastest, ceiling) << "ceiling " << int(ceiling);
        }
    }
    blendPathCeiling = before;
}

// One quad to draw: where it goes, how it is blended and what texture it gets. destAlpha picks
// drawQuadDestAlpha over drawQuad, and oneColour fills the texture with its first random pixel.
struct Draw {
    const char* name;
    float left, top, width, height;
    int32_t alpha;
    int32_t mirror;
    bool destAlpha;
    bool opaqueTexture;
    int textureWidth, textureHeight;
    bool oneColour = false;
};

// The same draw over the same random frame through both paths.
std::vector<uint32_t> drawnFrame(const Draw& draw, BlendPath path)
{
    // Seeded anew in each call, with the frame and the texels taken from it in a fixed order, so
    // two calls for one Draw differ only in the path.
    std::mt19937 random(5);
    gfxDevice.backBuffer = randomPixels(size_t(BackBufferWidth) * BackBufferHeight, random, false);
    SpriteBank& bank = mapobjBank;
    std::vector<uint32_t> texels = randomPixels(size_t(draw.textureWidth) * draw.textureHeight, random, draw.opaqueTexture);
    if (draw.oneColour)
        std::fill(texels.begin(), texels.end(), texels.front());
    putTexture(bank, 1, draw.textureWidth, draw.textureHeight, std::move(texels));
    setQuadRect(bank, draw.left, draw.top, draw.width, draw.height);
    setQuadAlpha(bank, draw.alpha);
    setQuadMirror(bank, draw.mirror);
    const std::vector<uint32_t> before = gfxDevice.backBuffer;
    blendPath = path;
    if (draw.destAlpha)
        drawQuadDestAlpha();
    else
        drawQuad(bank, 1);
    // Mirror and alpha are kept in the bank between draws, so they go back to plain values for
    // whatever draws next.
    setQuadMirror(bank, 0);
    setQuadAlpha(bank, 255);
    // Two frames that were both left untouched would match and prove nothing, so each draw has to
    // change at least one pixel.
    EXPECT_NE(gfxDevice.backBuffer, before) << draw.name << " draws nothing";
    return gfxDevice.backBuffer;
}

TEST_F(VectorBlend, DrawsMatchTheScalarReferencePixelForPixel)
{
    // The numbers are left, top, width and height on a 960 by 540 screen. The quad at -41 is 96
    // wide and keeps 55 columns; the one at 900,500 is 130 by 90 and keeps 60 columns and 40 rows.
    const Draw draws[] = {
        {"full screen, alpha 128", 0, 0, 960, 540, 128, 0, false, true, 960, 540},
        {"full screen translucent", 0, 0, 960, 540, 255, 0, false, false, 960, 540},
        {"stretched small picture", 0, 0, 960, 540, 200, 0, false, true, 8, 8},
        {"one-colour fade", 0, 0, 960, 540, 77, 0, false, true, 8, 8, true},
        {"one translucent colour, clipped", -20, 500, 333, 91, 255, 1, false, false, 4, 4, true},
        {"mirrored heroine", 301.5f, 120, 225, 375, 255, 1, false, false, 225, 375},
        {"mirrored and faint", 40, 40, 97, 61, 33, 1, false, false, 97, 61},
        {"glow, dest alpha", 280, 150, 301, 299, 180, 0, true, false, 300, 300},
        {"glow clipped at the top left", -150, -120, 300, 300, 255, 0, true, false, 300, 300},
        {"odd size, half-pixel edges", 10.5f, 20.5f, 13, 7, 77, 0, false, false, 13, 7},
        {"clipped at the right and bottom", 900, 500, 130, 90, 250, 0, false, false, 130, 90},
        {"clipped at the left", -41, 200, 96, 33, 1, 1, false, false, 96, 33},
        {"one column at the right edge", 958, 0, 2, 540, 254, 0, false, false, 1, 9},
        {"wider than the screen", -300, 0, 1960, 540, 255, 0, false, true, 1960, 540},
    };
    for (BlendPath path : vectorPaths())
        for (const Draw& draw : draws) {
            const std::vector<uint32_t> expected = drawnFrame(draw, BlendPath::Scalar);
            const std::vector<uint32_t> vectorised = drawnFrame(draw, path);
            // Counted instead of comparing the vectors, so a failure tells how many of the 960 *
            // 540 = 518400 pixels are wrong.
            size_t differing = 0;
            for (size_t i = 0; i < expected.size(); ++i)
                differing += expected[i] != vectorised[i];
            EXPECT_EQ(differing, 0u) << pathName(path) << ": " << draw.name;
        }
}

}  // namespace
