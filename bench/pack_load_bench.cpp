// The boot's load of the eleven packs through the game's path, beside the
// sum of decoding each of their images alone on one thread. The packs come
// from the data folder named by $GLOAMHALL_DATA.
#include <benchmark/benchmark.h>

#include <vector>

#include "frontend/boot.h"
#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "gfx/sprite.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "shell/records.h"

namespace {

void BM_DecodeEveryImageOnOneThread(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> packs;
    for (const BankRow& row : loadSequenceBanks()) {
        packs.emplace_back();
        if (!platform::readDataFile(row.packPath, PackBufferSize, packs.back())) {
            state.SkipWithError("the packs did not load: set GLOAMHALL_DATA to the data folder");
            return;
        }
    }
    for (auto _ : state)
        for (const std::vector<uint8_t>& pack : packs)
            for (const PackEntry& entry : readPackLayout(pack.data(), pack.size()).images) {
                platform::DecodedImage image;
                benchmark::DoNotOptimize(platform::decodeImage(pack.data() + entry.offset, entry.length, image));
            }
}
BENCHMARK(BM_DecodeEveryImageOnOneThread)->Unit(benchmark::kMillisecond);

// From the file reads to the last loading frame, as the boot's loading tick.
void BM_LoadAllPacks(benchmark::State& state)
{
    platform::activeBackend = platform::Backend::Headless;
    for (auto _ : state) {
        state.PauseTiming();
        resetAllRecords();
        state.ResumeTiming();
        loadAllPacks();
    }
    resetAllRecords();
}
BENCHMARK(BM_LoadAllPacks)->Unit(benchmark::kMillisecond);

}  // namespace
