// The full-screen alpha-128 quad and the opaque copy through the game's
// drawing, built to WebAssembly with the browser build's kernels and run by
// bench/web-bench.js under node (V8, chromium's engine): prints
// "quad NAME MILLISECONDS" lines, each the median of nine runs of 200 draws.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "gfx/device.h"
#include "gfx/sprite.h"
#include "shell/records.h"

namespace {

double medianMilliseconds(int32_t alpha)
{
    setQuadCentred(blackBank, 480, 270, 960, 540);
    setQuadAlpha(blackBank, alpha);
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int draw = 0; draw < 200; ++draw)
            drawQuad(blackBank, 0);
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                       200);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

int main()
{
    resetAllRecords();
    Texture picture{960, 540, std::vector<uint32_t>(size_t(960) * 540)};
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x)
            picture.pixels[size_t(y) * 960 + x] = 0xFF000000u | uint32_t(x * 13 & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40;
    blackBank.textures[0] = storeTexture(std::move(picture));
    // Drawn outside a frame: every draw is drawn.
    std::printf("quad alpha128 %.4f\n", medianMilliseconds(128));
    std::printf("quad opaque %.4f\n", medianMilliseconds(255));
    return 0;
}
