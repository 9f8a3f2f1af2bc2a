// The browser's row kernels against the scalar reference, built to
// WebAssembly with SIMD and run by node (kernels.test.js): every vertex
// alpha, opaque and translucent sources and one colour, every start and
// length around the four-pixel groups, and the copy. Prints the first difference and fails.
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "gfx/blend.h"
#include "support/random_pixels.h"

namespace {

// Runs the scalar reference and the kernel under test on separate copies of one target row, then
// compares the two buffers. The first differing pixel is printed with the inputs that led to it,
// and ends the run.
bool blendsMatch(std::mt19937& random)
{
    for (uint32_t vertexAlpha = 0; vertexAlpha < 256; ++vertexAlpha)
        for (bool opaque : {false, true}) {
            // 300 pixels outlast the longest row: start 3 plus 296 pixels ends at index 298, so at
            // least one pixel after the row must stay as it was.
            const std::vector<uint32_t> source = randomPixels(300, random, opaque);
            const std::vector<uint32_t> target = randomPixels(300, random, false);
            // Only the target is shifted; the source is read from its first pixel at each start,
            // so the two rows' alignments differ.
            for (int start = 0; start < 4; ++start)
                for (int count : {0, 1, 3, 4, 5, 7, 8, 17, 255, 296}) {
                    // The row, and one colour over it as covers and fades draw it.
                    const std::vector<uint32_t> solid(source.size(), source.front());
                    for (const bool oneColour : {false, true}) {
                        const std::vector<uint32_t>& from = oneColour ? solid : source;
                        std::vector<uint32_t> expected = target, blended = target;
                        blendRowScalar(expected.data() + start, from.data(), count, vertexAlpha, opaque);
                        if (oneColour)
                            blendSolidRow(blended.data() + start, from.front(), count, vertexAlpha, opaque);
                        else
                            blendRow(blended.data() + start, from.data(), count, vertexAlpha, opaque);
                        // Goes over the whole buffer, not just the count pixels drawn, so a kernel
                        // that writes before the start or past the end fails too.
                        for (size_t i = 0; i < target.size(); ++i)
                            if (blended[i] != expected[i]) {
                                std::printf("%s, vertex alpha %u%s, from %d, %d pixels: pixel %zu is %08x, not %08x\n",
                                            oneColour ? "one colour" : "blend", vertexAlpha, opaque ? " (opaque)" : "",
                                            start, count, i, blended[i], expected[i]);
                                return false;
                            }
                    }
                }
        }
    return true;
}

// Source offset and target offset vary independently, giving 16 alignment pairs for each length
// from 0 to 80.
bool copiesMatch(std::mt19937& random)
{
    const std::vector<uint32_t> target = randomPixels(100, random, false);
    for (int from = 0; from < 4; ++from)
        for (int count = 0; count <= 80; ++count) {
            // The source ends exactly at from + count, which is why copying up to source.end()
            // below yields count pixels.
            const std::vector<uint32_t> source = randomPixels(size_t(from + count), random, true);
            for (int start = 0; start < 4; ++start) {
                std::vector<uint32_t> expected = target, copied = target;
                std::copy(source.begin() + from, source.end(), expected.begin() + start);
                copyRow(copied.data() + start, source.data() + from, count);
                if (copied != expected) {
                    std::printf("copy from %d to %d, %d pixels: differs\n", from, start, count);
                    return false;
                }
            }
        }
    return true;
}

}  // namespace

int main()
{
    // Checked first because the comparisons would also pass on another path, without having tested
    // the SIMD code.
    if (blendPath != BlendPath::Simd128) {
        std::printf("the row functions do not take the WebAssembly SIMD path\n");
        return 1;
    }
    // The fixed seed makes a failure repeatable. Both checks draw from this one generator, so
    // changing the draws in the first changes the pixels of the second.
    std::mt19937 random(29);
    if (!blendsMatch(random) || !copiesMatch(random))
        return 1;
    std::printf("WebAssembly SIMD kernels: the reference's pixels\n");
    return 0;
}
