// The settings file: one write as the options screen makes it on every tick
// of a dragged music slider, and one read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/backend.h"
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

void WriteSettingsFile(benchmark::State& state)
{
    resetAllRecords();
    platform::setDirectoryOptions("", benchSaveFolder());
    for (auto _ : state)
        writeSettings();
}
BENCHMARK(WriteSettingsFile)->Unit(benchmark::kMicrosecond);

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
