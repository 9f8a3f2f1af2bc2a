// The settings file: the replace of its 2048 bytes as a tick does it, with
// its flush to the disk on the tick (headless) and left to the save
// flusher's thread (the window); the whole drag tick of the music slider
// that makes it (the options' update, the volume applied, the save); and one read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "frontend/options.h"
#include "input/input.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "shell/records.h"

namespace {

// A save folder of its own under the temporary folder.
std::string benchSaveFolder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "gloamhall-settings-bench";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The flusher's thread for the window's benchmarks (range 1), none for the
// headless ones (range 0); its last flushes are waited for off the clock.
struct FlusherForRun {
    bool window;
    explicit FlusherForRun(const benchmark::State& state) : window(state.range(0) != 0)
    {
        if (window)
            platform::startSaveFlusher();
    }
    ~FlusherForRun() { platform::stopSaveFlusher(); }
};

void takeOutcomes()
{
    for (platform::SaveWriteOutcome outcome; platform::takeSaveWriteOutcome(SettingsPath, outcome);)
        benchmark::DoNotOptimize(outcome.written);
}

// Times one tick's work and then waits out the rest of the 15 ms tick off
// the clock, as a drag does: the flusher's work falls between the ticks, as
// in the window, and not on the next one as in a loop without pauses. The
// median and the 99th percentile go beside the mean: a tick is judged by
// its slow ones.
template <typename Work>
void timeEachTick(benchmark::State& state, Work work)
{
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        seconds.push_back(std::chrono::duration<double>(end - start).count());
        state.SetIterationTime(seconds.back());
        std::this_thread::sleep_until(start + std::chrono::milliseconds(15));
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["p99_ms"] = seconds[seconds.size() * 99 / 100] * 1e3;
}

// The replace of a 2048-byte file, as writeSettings asks for it on a tick.
void ReplaceSaveFile(benchmark::State& state)
{
    resetAllRecords();
    platform::setDirectoryOptions("", benchSaveFolder());
    uint8_t image[SettingsFileSize];
    encodeSettings(image);
    const FlusherForRun flusher(state);
    timeEachTick(state, [&image] {
        platform::replaceSaveFile(SettingsPath, image, SettingsFileSize);
        takeOutcomes();
    });
}
BENCHMARK(ReplaceSaveFile)
    ->ArgName("window")->Arg(0)->Arg(1)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// The options' update on a tick of a music drag, the knob moving each tick:
// the volume applied and the file saved.
void MusicDragTick(benchmark::State& state)
{
    resetAllRecords();
    platform::setDirectoryOptions("", benchSaveFolder());
    openOptions();
    optionsScreen.dragState[0] = 1;
    inputState.leftButtonDown = 1;
    inputState.cursorY = 163;
    const FlusherForRun flusher(state);
    int32_t step = 0;
    timeEachTick(state, [&step] {
        inputState.cursorX = 400 + (step++ % 100);
        updateOptions();
        reportSettingsWrites();
    });
}
BENCHMARK(MusicDragTick)
    ->ArgName("window")->Arg(0)->Arg(1)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void ReadSettingsFile(benchmark::State& state)
{
    resetAllRecords();
    platform::setDirectoryOptions("", benchSaveFolder());
    writeSettings();
    for (auto _ : state)
        readSettings();
}
BENCHMARK(ReadSettingsFile)->Unit(benchmark::kMicrosecond);

}  // namespace
