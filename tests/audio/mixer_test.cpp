/*
 * Checks the mixer's arithmetic on voices built in memory, with no sound device or file. A test
 * voice holds its samples and the view the mixer reads. One helper runs a single mixing pass and
 * copies the views back, so a test can check both the samples and where each voice stopped. The
 * last tests convert raw PCM bytes to device frames and check which formats are refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/mixer.h"

using platform::DeviceChannels;
using platform::VoiceView;

namespace {

// A stereo voice whose left and right samples are both values[i].
struct TestVoice {
    // The view points into this vector, so it must not be resized after the constructor. The view
    // of a copied TestVoice would still point at the original's samples.
    std::vector<int16_t> frames;
    VoiceView view;

    TestVoice(const std::vector<int16_t>& values, bool playing, bool looping, float gain)
    {
        frames.resize(values.size() * DeviceChannels);
        // Each value is repeated for every channel: with two, {a, b} becomes a, a, b, b.
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = values[i / DeviceChannels];
        view = {frames.data(), values.size(), 0, playing, looping, gain};
    }
};

std::vector<float> mixLeft(std::vector<VoiceView*> voices, size_t frameCount)
{
    // The mixer takes the views as one array, so they are copied in and, after the pass, copied
    // back with their new position and playing state.
    std::vector<VoiceView> views;
    for (VoiceView* voice : voices)
        views.push_back(*voice);
    // Filled with a value no mix can give, so a pass that adds to the buffer or skips samples is
    // caught, even when silence is expected.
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

// Exactly 0.5 once divided by 32768, so results at full gain can be compared without a tolerance.
constexpr int16_t Half = 16384;

}  // namespace

TEST(Mixer, GainFollowsHundredthsOfDecibelsAndNeverExceedsFullLevel)
{
    // The gain is 10^(hundredths / 2000), held between 1e-5 and 1: 3000 gives 1, and -50000 gives
    // the same as -10000.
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
    // 0.5 * 0.1 + 0.5 * 1.0 = 0.55.
    EXPECT_NEAR(mixed[0], 0.55f, 1e-6);

    TestVoice loud({32767}, true, false, 1.0f);
    TestVoice louder({32767}, true, false, 1.0f);
    // The plain sum would be about 1.99994.
    EXPECT_EQ(mixLeft({&loud.view, &louder.view}, 1)[0], 1.0f);
}

TEST(Mixer, LoopingWrapsAndOnceStopsAtTheEnd)
{
    TestVoice looping({Half, 0, -Half}, true, true, 1.0f);
    EXPECT_EQ(mixLeft({&looping.view}, 7), (std::vector<float>{0.5f, 0, -0.5f, 0.5f, 0, -0.5f, 0.5f}));
    EXPECT_TRUE(looping.view.playing);
    // Seven frames of a three-frame loop are two rounds and one frame more, so the next pass
    // starts at frame 1.
    EXPECT_EQ(looping.view.position, 1u);

    TestVoice once({Half, 0, -Half}, true, false, 1.0f);
    once.view.position = 1;
    EXPECT_EQ(mixLeft({&once.view}, 4), (std::vector<float>{0, -0.5f, 0, 0}));
    EXPECT_FALSE(once.view.playing);
    // Back at the start, so playing it again needs no rewind.
    EXPECT_EQ(once.view.position, 0u);
}

TEST(Mixer, StoppedVoiceIsSilentAndKeepsItsPlace)
{
    // Looping and at full gain, so only the playing flag keeps it silent.
    TestVoice stopped({Half, Half, Half}, false, true, 1.0f);
    stopped.view.position = 2;
    EXPECT_EQ(mixLeft({&stopped.view}, 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(stopped.view.position, 2u);
}

TEST(Mixer, ConvertsSourceFormatsToDeviceFrames)
{
    std::vector<int16_t> frames;
    // 8-bit unsigned mono at the device rate: centred and copied to both sides.
    const uint8_t bytes8[] = {128, 255, 0};
    ASSERT_TRUE(platform::convertToDeviceFrames({1, 48000, 8, 1}, bytes8, 3, frames));
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 0, 127 * 256, 127 * 256, -32768, -32768}));

    // 16-bit stereo at half the rate: twice the frames, halfway frames interpolated.
    const uint8_t bytes16[] = {0x00, 0x10, 0x00, 0xF0, 0x00, 0x20, 0x00, 0xE0};  // (4096,-4096) (8192,-8192)
    ASSERT_TRUE(platform::convertToDeviceFrames({2, 24000, 16, 4}, bytes16, 8, frames));
    // 6144 lies halfway between 4096 and 8192. The last source frame has none after it to blend
    // with, so it is repeated.
    EXPECT_EQ(frames, (std::vector<int16_t>{4096, -4096, 6144, -6144, 8192, -8192, 8192, -8192}));

    // Only whole blocks count.
    ASSERT_TRUE(platform::convertToDeviceFrames({2, 48000, 16, 4}, bytes16, 7, frames));
    // Seven bytes hold one whole four-byte block, which gives one frame of two samples.
    EXPECT_EQ(frames.size(), 2u);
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
    std::vector<int16_t> frames;
    // The last format is playable and fails only for having no data. The others get 64 bytes, so
    // their refusal comes from the format.
    for (size_t i = 0; i < std::size(formats); ++i)
        EXPECT_FALSE(platform::convertToDeviceFrames(formats[i], bytes, i + 1 == std::size(formats) ? 0 : 64, frames))
            << i;
}
