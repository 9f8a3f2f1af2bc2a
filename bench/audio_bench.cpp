// Sound costs: loading the largest music file through the game's path, and
// one audio callback's mixing pass.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/sound.h"
#include "platform/audio/mixer.h"
#include "shell/records.h"

namespace {

void LoadLargestMusic(benchmark::State& state)
{
    resetAllRecords();  // the file comes from the data folder named by $GLOAMHALL_DATA
    std::snprintf(soundFileName, sizeof soundFileName, "sound\\bgm\\2.wav");
    for (auto _ : state) {
        int32_t slot = loadSoundIntoSlot(0);
        if (slot != 0) {
            state.SkipWithError("sound\\bgm\\2.wav did not load: set GLOAMHALL_DATA to the data folder");
            break;
        }
    }
    resetAllRecords();
}
BENCHMARK(LoadLargestMusic)->Unit(benchmark::kMillisecond);

// One callback of DeviceBufferFrames frames with the given number of voices
// looping, through the same pass the device runs.
void MixOneCallback(benchmark::State& state)
{
    std::vector<uint8_t> pcm(22050 * 2 * 4);  // four seconds, 16-bit mono at 22050 Hz
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<uint8_t>(i * 37);
    std::vector<platform::SoundBuffer> buffers;
    for (int64_t v = 0; v < state.range(0); ++v) {
        buffers.push_back(platform::createSoundBuffer({1, 22050, 16, 2}, std::vector<uint8_t>(pcm), 0, pcm.size()));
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
}
BENCHMARK(MixOneCallback)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
