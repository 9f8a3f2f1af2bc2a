// What the headless runner adds to every tick: the state line and the
// frame hash; and the parse of a long input script.
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/device.h"
#include "lib/input/input_script.h"
#include "shell/records.h"
#include "shell/state_dump.h"

// Times three jobs apart from each other: building a state line from freshly reset records,
// hashing a back buffer of one colour, and parsing a generated script of 10000 input lines. Inputs
// are built before each loop, and results go to DoNotOptimize so that the calls are kept.
static void stateLine(benchmark::State& state)
{
    resetAllRecords();
    for (auto _ : state)
        benchmark::DoNotOptimize(stateDumpLine(1, 1));
}
BENCHMARK(stateLine);

static void frameHash(benchmark::State& state)
{
    const std::vector<uint32_t> pixels(size_t{BackBufferWidth} * BackBufferHeight, 0xFF102030u);
    for (auto _ : state)
        benchmark::DoNotOptimize(frameHashOf(pixels));
    // Four bytes a pixel; the product starts from int64_t so that long runs do not overflow int.
    state.SetBytesProcessed(int64_t(state.iterations()) * BackBufferWidth * BackBufferHeight * 4);
}
BENCHMARK(frameHash);

static void parseScript(benchmark::State& state)
{
    std::string text = "# seed 3\n";
    for (int i = 0; i < 10000; ++i)
        text += "12 RIGHT Z @900,475 LMB # walking\n";
    for (auto _ : state) {
        // A new script and error for each pass, so that nothing carries over from the last parse.
        platform::headless::InputScript script;
        std::string error;
        platform::headless::parseInputScript(reinterpret_cast<const uint8_t*>(text.data()), text.size(), script,
                                             error);
        benchmark::DoNotOptimize(script.tickCount);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(parseScript);
