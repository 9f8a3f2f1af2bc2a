// Decoding every picture of the twelve packs with the game's decoder beside
// SDL_image, the decoder it replaced, on one and on four threads. The packs
// come from the data folder named by $GLOAMHALL_DATA.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "platform/image_batch.h"
#include "platform/platform.h"
#include "support/sdl_image_decode.h"

namespace {

const char* const packPaths[] = {"pic\\logo.tad",     "pic\\load.tad",   "pic\\cursor.tad", "pic\\black.tad",
                                 "pic\\title.tad",    "pic\\gamemap.tad", "pic\\girlwalk.tad", "pic\\mapobj.tad",
                                 "pic\\dialog.tad",   "pic\\stand.tad",  "pic\\cg.tad",     "pic\\option.tad"};

struct Pictures {
    std::vector<std::vector<uint8_t>> packs;
    std::vector<platform::EncodedImage> images;
};

bool readPictures(Pictures& pictures)
{
    pictures.packs.resize(std::size(packPaths));
    for (size_t i = 0; i < std::size(packPaths); ++i) {
        if (!platform::readDataFile(packPaths[i], PackBufferSize, pictures.packs[i]))
            return false;
        const std::vector<uint8_t>& pack = pictures.packs[i];
        for (const PackEntry& entry : readPackLayout(pack.data(), pack.size()).images)
            pictures.images.push_back(platform::EncodedImage{pack.data() + entry.offset, entry.length});
    }
    return true;
}

using Decoder = bool (*)(const uint8_t*, size_t, platform::DecodedImage&);

// Every picture once, the threads taking the next one in turn.
void decodeAll(const std::vector<platform::EncodedImage>& images, unsigned threads, Decoder decode)
{
    std::atomic<size_t> next{0};
    const auto decodeInTurn = [&] {
        for (size_t i = next++; i < images.size(); i = next++) {
            platform::DecodedImage image;
            benchmark::DoNotOptimize(decode(images[i].bytes, images[i].size, image));
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i)
        helpers.emplace_back(decodeInTurn);
    decodeInTurn();
    for (std::thread& helper : helpers)
        helper.join();
}

void runDecoder(benchmark::State& state, Decoder decode)
{
    Pictures pictures;
    if (!readPictures(pictures)) {
        state.SkipWithError("the packs did not load: set GLOAMHALL_DATA to the data folder");
        return;
    }
    for (auto _ : state)
        decodeAll(pictures.images, unsigned(state.range(0)), decode);
    state.counters["pictures"] = double(pictures.images.size());
}

void BM_GameDecoder(benchmark::State& state) { runDecoder(state, platform::decodeImage); }
void BM_SdlImage(benchmark::State& state) { runDecoder(state, decodeWithSdlImage); }

BENCHMARK(BM_GameDecoder)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlImage)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
