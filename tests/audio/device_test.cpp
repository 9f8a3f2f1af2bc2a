#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/channels.h"
#include "audio/sound.h"
#include "audio/sound_fixtures.h"
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "shell/records.h"

namespace {

constexpr int16_t MusicLevel = 9000;

// Music 0 in a data folder of its own, and the backend and audio driver as
// the test sets them put back afterwards.
class SoundDevice : public ::testing::Test {
protected:
    TemporaryFolder folder{"gloamhall-device"};

    void SetUp() override
    {
        resetAllRecords();
        folder.write("sound/bgm/0.wav", monoWave(platform::DeviceRate, std::vector<int16_t>(480, MusicLevel)));
        platform::setDirectoryOptions(folder.path.string(), folder.path.string());
    }
    void TearDown() override
    {
        shutdownSound();
        resetAllRecords();
        platform::activeBackend = platform::Backend::Headless;
        platform::setDirectoryOptions("", "");
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
            unsetenv(name);
    }

    // The window's sound device on SDL's disk driver, which writes what it
    // plays into capture; music 0 playing at volume 50.
    const std::filesystem::path capture = folder.path / "capture.raw";
    bool playMusicIntoCapture()
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        platform::activeBackend = platform::Backend::Window;
        if (initSound() != 1)
            return false;
        audioSettings.volume[ChannelMusic] = 50;
        playMusic(0);
        return true;
    }
    std::vector<float> capturedSamples() const
    {
        std::ifstream in(capture, std::ios::binary);
        std::vector<float> samples(std::filesystem::file_size(capture) / sizeof(float));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return samples;
    }
};

}  // namespace

// Headless never opens a device, so it has nothing to warn about; a window
// whose device fails says so once.
TEST_F(SoundDevice, WithoutOutputTheGameRunsSilentAndStillLoads)
{
    struct Case {
        platform::Backend backend;
        const char* driver;
        long warnings;
    } cases[] = {{platform::Backend::Headless, nullptr, 0}, {platform::Backend::Window, "no-such-driver", 1}};
    for (const Case& c : cases) {
        resetAllRecords();
        platform::activeBackend = c.backend;
        if (c.driver != nullptr)
            setenv("SDL_AUDIODRIVER", c.driver, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(initSound(), 0);
        playMusic(0);
        playMusic(0);
        std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings) << warnings;
        if (c.warnings > 0) {
            EXPECT_NE(warnings.find("runs silent"), std::string::npos) << warnings;
        }
        EXPECT_EQ(audioSettings.channelSlot[ChannelMusic], 0);
        EXPECT_NE(soundSlots[0].buffer, nullptr);
        shutdownSound();
    }
}

TEST_F(SoundDevice, DiskDriverCapturesTheMusicAtItsGain)
{
    ASSERT_TRUE(playMusicIntoCapture());

    // Let the device write a few buffers of the looping music, then close it.
    const size_t frameBytes = sizeof(float) * platform::DeviceChannels;
    const uintmax_t wanted = 16 * platform::DeviceBufferFrames * frameBytes;
    std::error_code error;
    const uintmax_t beforeMusic = std::filesystem::file_size(capture, error);
    for (int wait = 0; wait < 2000; ++wait) {
        if (std::filesystem::file_size(capture, error) >= beforeMusic + wanted)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    shutdownSound();

    const std::vector<float> samples = capturedSamples();
    ASSERT_GE(samples.size() * sizeof(float), wanted);
    // Silence until the music starts and after shutdownSound stops it; in
    // between its level at -15 dB, looping without a gap.
    const float expected = MusicLevel / 32768.0f * static_cast<float>(std::pow(10.0, -1500 / 2000.0));
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0.0f)
        ++first;
    size_t end = samples.size();
    while (end > first && samples[end - 1] == 0.0f)
        --end;
    ASSERT_GE(end - first, wanted / sizeof(float) / 2);
    for (size_t i = first; i < end; ++i)
        ASSERT_NEAR(samples[i], expected, 1e-6) << "sample " << i;
}

// M in the window: muted, the device plays silence while the music goes on;
// unmuted, it is heard again at its level. The volume is not touched.
TEST_F(SoundDevice, MutedOutputIsSilentAndTheVolumeStays)
{
    ASSERT_TRUE(playMusicIntoCapture());
    const size_t bufferBytes = platform::DeviceBufferFrames * sizeof(float) * platform::DeviceChannels;
    const auto writeBuffers = [&](uintmax_t count) {
        std::error_code error;
        const uintmax_t start = std::filesystem::file_size(capture, error);
        for (int wait = 0; wait < 2000 && std::filesystem::file_size(capture, error) < start + count * bufferBytes;
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    writeBuffers(8);
    platform::setSoundOutputMuted(true);
    writeBuffers(16);
    platform::setSoundOutputMuted(false);
    writeBuffers(8);
    shutdownSound();
    EXPECT_EQ(audioSettings.volume[ChannelMusic], 50);

    const std::vector<float> samples = capturedSamples();
    // Music, then a silent stretch of at least the muted buffers but one, then music again.
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0.0f)
        ++first;
    size_t longestSilence = 0, silence = 0, heardAfter = 0;
    for (size_t i = first; i < samples.size(); ++i) {
        silence = samples[i] == 0.0f ? silence + 1 : 0;
        longestSilence = std::max(longestSilence, silence);
        if (samples[i] != 0.0f && longestSilence > 0)
            ++heardAfter;
    }
    EXPECT_GE(longestSilence * sizeof(float), 15 * bufferBytes);
    EXPECT_GE(heardAfter * sizeof(float), 4 * bufferBytes) << "the music is not heard again after unmuting";
}
