#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "audio/sound_fixtures.h"
#include "platform/audio/mixer.h"
#include "platform/files.h"

using platform::DeviceChannels;
using platform::VoiceView;

namespace {

// A stereo voice at the device rate whose left and right samples are both
// values[i].
struct TestVoice {
    std::vector<uint8_t> pcm;
    platform::PcmSource source;
    VoiceView view;

    TestVoice(const std::vector<int16_t>& values, bool playing, bool looping, float gain)
    {
        for (int16_t value : values)
            for (int side = 0; side < DeviceChannels; ++side)
                pcm.insert(pcm.end(), {uint8_t(value & 0xFF), uint8_t(uint16_t(value) >> 8)});
        EXPECT_TRUE(platform::describePcm({2, platform::DeviceRate, 16, 4}, pcm.data(), pcm.size(), source));
        view = {&source, values.size(), 0, playing, looping, gain};
    }
};

// Every device frame of the PCM.
std::vector<int16_t> deviceFramesOf(const platform::PcmFormat& format, const uint8_t* bytes, size_t size)
{
    platform::PcmSource source;
    EXPECT_TRUE(platform::describePcm(format, bytes, size, source));
    std::vector<int16_t> frames(source.deviceFrames * DeviceChannels);
    platform::convertDeviceFrames(source, 0, source.deviceFrames, frames.data());
    return frames;
}

std::vector<float> mixLeft(std::vector<VoiceView*> voices, size_t frameCount)
{
    std::vector<VoiceView> views;
    for (VoiceView* voice : voices)
        views.push_back(*voice);
    std::vector<float> out(frameCount * DeviceChannels, 99.0f);
    platform::mixVoices(views.data(), views.size(), out.data(), frameCount);
    for (size_t i = 0; i < views.size(); ++i)
        *voices[i] = views[i];
    std::vector<float> left;
    for (size_t frame = 0; frame < frameCount; ++frame) {
        EXPECT_EQ(out[frame * 2], out[frame * 2 + 1]);
        left.push_back(out[frame * 2]);
    }
    return left;
}

constexpr int16_t Half = 16384;

// A buffer of size bytes at offset of a file holding bytes, read as a
// sound load's samples are.
platform::SoundBuffer bufferOf(const platform::PcmFormat& format, const std::vector<uint8_t>& bytes, size_t offset,
                               size_t size)
{
    static const TemporaryFolder folder("gloamhall-mixer");
    static int files = 0;
    const std::string name = std::to_string(files++);
    folder.write(name, bytes);
    platform::OpenFile file;
    EXPECT_TRUE(platform::openFileAt((folder.path / name).string(), file, nullptr)) << name;
    return platform::createSoundBuffer(format, std::move(file), offset, size);
}

}  // namespace

TEST(Mixer, GainFollowsHundredthsOfDecibelsAndNeverExceedsFullLevel)
{
    const struct {
        int32_t hundredths;
        double gain;
    } cases[] = {{0, 1.0}, {-2000, 0.1}, {-1500, std::pow(10.0, -0.75)}, {-3000, std::pow(10.0, -1.5)},
                 {3000, 1.0}, {-10000, 1e-5}, {-50000, 1e-5}};
    for (const auto& c : cases)
        EXPECT_NEAR(platform::gainForHundredthsOfDb(c.hundredths), c.gain, c.gain * 1e-5) << c.hundredths;
}

TEST(Mixer, VoicesSumAtTheirGainsAndClamp)
{
    TestVoice tenth({Half, Half}, true, false, 0.1f);
    TestVoice full({Half, Half}, true, false, 1.0f);
    std::vector<float> mixed = mixLeft({&tenth.view, &full.view}, 2);
    EXPECT_NEAR(mixed[0], 0.55f, 1e-6);

    TestVoice loud({32767}, true, false, 1.0f);
    TestVoice louder({32767}, true, false, 1.0f);
    EXPECT_EQ(mixLeft({&loud.view, &louder.view}, 1)[0], 1.0f);
}

TEST(Mixer, LoopingWrapsAndOnceStopsAtTheEnd)
{
    TestVoice looping({Half, 0, -Half}, true, true, 1.0f);
    EXPECT_EQ(mixLeft({&looping.view}, 7), (std::vector<float>{0.5f, 0, -0.5f, 0.5f, 0, -0.5f, 0.5f}));
    EXPECT_TRUE(looping.view.playing);
    EXPECT_EQ(looping.view.position, 1u);

    TestVoice once({Half, 0, -Half}, true, false, 1.0f);
    once.view.position = 1;
    EXPECT_EQ(mixLeft({&once.view}, 4), (std::vector<float>{0, -0.5f, 0, 0}));
    EXPECT_FALSE(once.view.playing);
    EXPECT_EQ(once.view.position, 0u);
}

TEST(Mixer, StoppedVoiceIsSilentAndKeepsItsPlace)
{
    TestVoice stopped({Half, Half, Half}, false, true, 1.0f);
    stopped.view.position = 2;
    EXPECT_EQ(mixLeft({&stopped.view}, 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(stopped.view.position, 2u);
}

TEST(Mixer, ConvertsSourceFormatsToDeviceFrames)
{
    // 8-bit unsigned mono at the device rate: centred and copied to both sides.
    const uint8_t bytes8[] = {128, 255, 0};
    EXPECT_EQ(deviceFramesOf({1, 48000, 8, 1}, bytes8, 3),
              (std::vector<int16_t>{0, 0, 127 * 256, 127 * 256, -32768, -32768}));

    // 16-bit stereo at half the rate: twice the frames, halfway frames interpolated.
    const uint8_t bytes16[] = {0x00, 0x10, 0x00, 0xF0, 0x00, 0x20, 0x00, 0xE0};  // (4096,-4096) (8192,-8192)
    EXPECT_EQ(deviceFramesOf({2, 24000, 16, 4}, bytes16, 8),
              (std::vector<int16_t>{4096, -4096, 6144, -6144, 8192, -8192, 8192, -8192}));

    // Only whole blocks count.
    EXPECT_EQ(deviceFramesOf({2, 48000, 16, 4}, bytes16, 7).size(), 2u);
}

TEST(Mixer, RefusesFormatsItCannotPlay)
{
    const uint8_t bytes[64] = {};
    const platform::PcmFormat formats[] = {
        {3, 48000, 16, 6},   // three channels
        {1, 48000, 24, 3},   // 24-bit
        {1, 48000, 16, 4},   // block alignment that does not match
        {1, 50, 16, 2},      // rate below what a buffer may declare
        {1, 400000, 16, 2},  // rate above it
        {1, 48000, 16, 2},   // (with no data: nothing to play)
    };
    platform::PcmSource source;
    for (size_t i = 0; i < std::size(formats); ++i)
        EXPECT_FALSE(platform::describePcm(formats[i], bytes, i + 1 == std::size(formats) ? 0 : 64, source)) << i;
}

// What reaches the output from sources of every layout the mixer takes, at
// rates under, at and over the device's, looping across their end, mixed in
// passes of uneven sizes: hashed (64-bit FNV-1a of the samples' bits). The
// hashes are those of the output when every buffer was converted whole at
// its load, so playing converts exactly as that did.
TEST(Mixer, EverySourceLayoutGivesTheSameOutputAsConvertingItWhole)
{
    const struct {
        platform::PcmFormat format;
        uint64_t hash;
    } cases[] = {
        {{1, 22050, 16, 2}, 0xfab884f521ddbda5ull},
        {{2, 11025, 8, 2}, 0x83bc2eea3b8cb9c2ull},
        {{2, 44100, 16, 4}, 0x068ba00483885c48ull},
        {{1, 48000, 8, 1}, 0x31a2f928934d0eb9ull},
        {{2, 96000, 16, 4}, 0xfce49291b146ae38ull},
    };
    const size_t passes[] = {1, 7, 1024, 333, 4096, 2000, 1, 5000, 1024, 999};
    for (const auto& c : cases) {
        std::vector<uint8_t> pcm(size_t{c.format.blockAlign} * 3001);
        uint32_t seed = 12345;
        for (uint8_t& byte : pcm) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        platform::SoundBuffer buffer = bufferOf(c.format, pcm, 0, pcm.size());
        ASSERT_NE(buffer, nullptr) << c.format.samplesPerSecond;
        platform::setSoundBufferVolume(buffer, -600);
        platform::playSoundBuffer(buffer, true);
        uint64_t hash = 14695981039346656037ull;
        for (size_t frames : passes) {
            std::vector<float> out(frames * DeviceChannels);
            platform::runMixPass(out.data(), frames);
            for (float sample : out) {
                uint32_t bits = 0;
                std::memcpy(&bits, &sample, 4);
                for (int shift = 0; shift < 32; shift += 8) {
                    hash ^= (bits >> shift) & 0xFF;
                    hash *= 1099511628211ull;
                }
            }
        }
        platform::releaseSoundBuffer(buffer);
        EXPECT_EQ(hash, c.hash) << c.format.channels << " channels of " << c.format.bitsPerSample << " bits at "
                                << c.format.samplesPerSecond << " Hz";
    }
}

// A buffer plays the bytes at its offset in its file, and refuses a range
// that does not lie inside.
TEST(Mixer, ABufferPlaysTheBytesAtItsOffsetInsideWhatItHolds)
{
    const std::vector<uint8_t> file = {'h', 'd', 'r', 128 + 64, 128 - 64, 128};
    const platform::PcmFormat mono8{1, platform::DeviceRate, 8, 1};
    platform::SoundBuffer buffer = bufferOf(mono8, file, 3, 3);
    ASSERT_NE(buffer, nullptr);
    platform::playSoundBuffer(buffer, false);
    std::vector<float> out(4 * DeviceChannels);
    platform::runMixPass(out.data(), 4);
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, -0.5f, -0.5f, 0, 0, 0, 0}));
    platform::releaseSoundBuffer(buffer);

    const struct {
        size_t offset;
        size_t size;
    } outside[] = {{7, 0}, {3, 4}, {0, 7}, {1, SIZE_MAX}};
    for (const auto& range : outside)
        EXPECT_EQ(bufferOf(mono8, file, range.offset, range.size), nullptr)
            << range.offset << " " << range.size;
}

// PCM read late (the disk is slow) still reaches the output whole and in
// order: a pass waits for the bytes it plays, and one whose bytes are not
// in by the bound plays the voice as silence and leaves it where it was.
// The sound is long enough to come in several pieces.
TEST(Mixer, SamplesReadLateReachTheOutputAsThoughReadAtOnce)
{
    const platform::PcmFormat format{1, 22050, 16, 2};
    std::vector<uint8_t> pcm(size_t{2} * 300000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<uint8_t>(i * 7 + i / 512);
    const std::vector<int16_t> whole = deviceFramesOf(format, pcm.data(), pcm.size());
    const size_t frames = whole.size() / DeviceChannels;
    const auto play = [&](size_t first, size_t count) {
        std::vector<float> out(count * DeviceChannels);
        platform::runMixPass(out.data(), count);
        std::vector<int16_t> heard;
        for (float sample : out)
            heard.push_back(static_cast<int16_t>(std::lround(sample * 32768.0f)));
        std::vector<int16_t> expected;
        for (size_t i = 0; i < count * DeviceChannels; ++i)
            expected.push_back(first == SIZE_MAX ? 0 : whole[(first * DeviceChannels + i) % whole.size()]);
        return heard == expected;
    };

    platform::holdSampleReads(true);
    platform::SoundBuffer buffer = bufferOf(format, pcm, 0, pcm.size());
    ASSERT_NE(buffer, nullptr);
    platform::playSoundBuffer(buffer, true);
    EXPECT_TRUE(play(SIZE_MAX, 1024)) << "nothing read: silence after the wait";
    bool firstPassRight = false;
    std::thread device([&] { firstPassRight = play(0, 1024); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    platform::holdSampleReads(false);
    device.join();
    EXPECT_TRUE(firstPassRight) << "the pass that waited for the reader";
    EXPECT_TRUE(play(1024, frames - 1024 - 100)) << "up to near the end";
    EXPECT_TRUE(play(frames - 100, 300)) << "across the loop";
    platform::releaseSoundBuffer(buffer);
}
