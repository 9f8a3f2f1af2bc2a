// Sound costs: loading the largest music file through the game's path, and
// one audio callback's mixing pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "platform/audio/mixer.h"
#include "platform/files.h"
#include "shell/records.h"

namespace {

// The load on the tick (the header read and checked); with samples, also
// the reader's work until the whole sound is in, as the output's first pass
// asks for it.
void loadLargestMusic(benchmark::State& state, bool withSamples)
{
    resetAllRecords();  // the file comes from the data folder named by $GLOAMHALL_DATA
    std::snprintf(soundFileName, sizeof soundFileName, "sound\\bgm\\2.wav");
    for (auto _ : state) {
        int32_t slot = loadSoundIntoSlot(0);
        if (slot != 0) {
            state.SkipWithError("sound\\bgm\\2.wav did not load: set GLOAMHALL_DATA to the data folder");
            break;
        }
        platform::MixerVoice& voice = *soundSlots[0].buffer;
        if (withSamples)
            platform::awaitVoicePcm(voice, voice.pcmBytes, std::chrono::steady_clock::now() + std::chrono::seconds(10));
        state.PauseTiming();
        platform::awaitSampleReads();  // the last load's buffer freed
        state.ResumeTiming();
    }
    resetAllRecords();
    platform::awaitSampleReads();
}

void LoadLargestMusic(benchmark::State& state) { loadLargestMusic(state, false); }
void LoadLargestMusicWithSamples(benchmark::State& state) { loadLargestMusic(state, true); }
BENCHMARK(LoadLargestMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLargestMusicWithSamples)->Unit(benchmark::kMillisecond);

// One callback of DeviceBufferFrames frames with the given number of voices
// looping, through the same pass the device runs.
void MixOneCallback(benchmark::State& state)
{
    std::vector<uint8_t> pcm(22050 * 2 * 4);  // four seconds, 16-bit mono at 22050 Hz
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<uint8_t>(i * 37);
    const std::string path = (std::filesystem::temp_directory_path() / "gloamhall-mix-bench.raw").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size()));
    std::vector<platform::SoundBuffer> buffers;
    for (int64_t v = 0; v < state.range(0); ++v) {
        platform::OpenFile file;
        if (!platform::openFileAt(path, file, nullptr)) {
            state.SkipWithError("the samples' temporary file cannot be read");
            return;
        }
        buffers.push_back(platform::createSoundBuffer({1, 22050, 16, 2}, std::move(file), 0, pcm.size()));
        platform::setSoundBufferVolume(buffers.back(), -600);
        platform::playSoundBuffer(buffers.back(), true);
    }
    std::vector<float> out(platform::DeviceBufferFrames * platform::DeviceChannels);
    for (auto _ : state) {
        platform::runMixPass(out.data(), platform::DeviceBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    for (platform::SoundBuffer buffer : buffers)
        platform::releaseSoundBuffer(buffer);
    std::filesystem::remove(path);
}
BENCHMARK(MixOneCallback)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
