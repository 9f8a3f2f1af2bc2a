/*
 * Plays short generated WAVE files through the sound channels and checks what is heard, which
 * slots are taken, what is logged and what is warned of. The fixture writes the files to a
 * temporary data folder. Each test loads or plays sounds and then runs the mixing pass itself, so
 * it decides exactly how many frames go by. The play functions, slot table, volumes, file name
 * buffer and request log are global, so records are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "audio/channels.h"
#include "audio/sound.h"
#include "audio/sound_fixtures.h"
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "shell/records.h"

namespace {

// The two levels differ in sign and size, so a heard sample shows which sound it came from.
constexpr int16_t MusicLevel = 8000;
constexpr int16_t EffectLevel = -12000;

// Sound files at the device rate with a constant level, in a data folder of
// their own: music 0, effect 1 (four frames), voice 3.
class Channels : public ::testing::Test {
protected:
    TemporaryFolder folder{"gloamhall-channels"};

    void SetUp() override
    {
        resetAllRecords();
        folder.write("sound/bgm/0.wav", monoWave(platform::DeviceRate, std::vector<int16_t>(64, MusicLevel)));
        // The fourth frame is zero, so only three frames of the effect can be heard.
        folder.write("sound/se/1.wav", monoWave(platform::DeviceRate, {EffectLevel, EffectLevel, EffectLevel, 0}));
        folder.write("sound/voice/3.wav", monoWave(platform::DeviceRate, std::vector<int16_t>(8, 1000)));
        // Just the first four bytes of a WAVE file: it can be opened, but has no header to load
        // from.
        folder.write("sound/se/7.wav", {'R', 'I', 'F', 'F'});
        platform::setDirectoryOptions(folder.path.string(), folder.path.string());
    }
    void TearDown() override
    {
        resetAllRecords();
        platform::setDirectoryOptions("", "");
    }

    // The left samples of one mixing pass of every live buffer.
    static std::vector<float> hear(size_t frameCount)
    {
        // The pass fills interleaved samples, so a frame's left one is at frame * DeviceChannels.
        // A pass also moves the playing buffers on: a second call hears what follows the first,
        // not the same frames again.
        std::vector<float> out(frameCount * platform::DeviceChannels);
        platform::runMixPass(out.data(), frameCount);
        std::vector<float> left;
        for (size_t frame = 0; frame < frameCount; ++frame)
            left.push_back(out[frame * platform::DeviceChannels]);
        return left;
    }

    static int slotsInUse()
    {
        int count = 0;
        for (const SoundSlot& slot : soundSlots)
            count += slot.inUse;
        return count;
    }
};

// The sample expected at a channel volume: 30 hundredths of a decibel for each step below 100, and
// no gain above it. Volume 50 gives -1500, a factor of 10^-0.75 or about 0.178, so EffectLevel is
// heard at about -0.065.
float level(int16_t sample, int32_t volume)
{
    return sample / 32768.0f * static_cast<float>(std::pow(10.0, std::min(0, (volume - 100) * 30) / 2000.0));
}

}  // namespace

TEST_F(Channels, MusicKeepsSlotZeroAndThreeChannelsNeverRunOut)
{
    playMusic(0);
    // With the first playMusic this makes 48 play requests. If a replaced sound kept its slot, the
    // table would fill within a few rounds and a channel would end at -1.
    for (int round = 0; round < 20; ++round) {
        playEffect(1);
        playVoice(3);
        if (round % 3 == 0)
            playMusic(0);
        ASSERT_EQ(audioSettings.channelSlot[ChannelMusic], 0) << round;
        ASSERT_NE(audioSettings.channelSlot[ChannelEffect], -1) << round;
        ASSERT_NE(audioSettings.channelSlot[ChannelVoice], -1) << round;
        ASSERT_EQ(slotsInUse(), 3) << round;
    }
    EXPECT_EQ(soundRequestLog[0], "music 0");
    EXPECT_EQ(soundRequestLog[1], "effect 1");
    EXPECT_EQ(soundRequestLog[2], "voice 3");
}

TEST_F(Channels, FailedLoadLeavesTheChannelWithoutASlotAndOthersPlaying)
{
    playMusic(0);
    playEffect(1);
    // Kept now because the failed load sets the channel's own entry to -1, and the slot it had
    // must still be checked. The second number starts from a channel that already has no slot.
    int32_t effectSlot = audioSettings.channelSlot[ChannelEffect];
    for (int number : {99, 7}) {  // missing, then not a WAVE file
        playEffect(number);
        EXPECT_EQ(audioSettings.channelSlot[ChannelEffect], -1) << number;
        EXPECT_EQ(soundSlots[effectSlot].inUse, 0) << number;
        EXPECT_EQ(soundSlots[effectSlot].buffer, nullptr) << number;
    }
    // The test sets no volume, so 80 is what the music channel has after the reset.
    EXPECT_NEAR(hear(1)[0], level(MusicLevel, 80), 1e-6);
}

TEST_F(Channels, SlotsRunOutAfterEightWithAWarning)
{
    // loadSoundIntoSlot takes its path from this global buffer, written with backslashes although
    // the file was made with forward slashes. The argument -1 asks for a free slot, and they are
    // given out from 0 upward.
    std::snprintf(soundFileName, sizeof soundFileName, "sound\\se\\1.wav");
    for (int32_t expected = 0; expected < SlotCount; ++expected)
        ASSERT_EQ(loadSoundIntoSlot(-1), expected);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSoundIntoSlot(-1), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("all sound slots are in use"), std::string::npos);
    // Giving slot 5 back makes it the one the next load takes.
    EXPECT_EQ(loadSoundIntoSlot(5), 5);
}

TEST_F(Channels, PlayingRestartsFromTheStartAtTheChannelVolume)
{
    audioSettings.volume[ChannelEffect] = 50;
    playEffect(1);
    // Two of the three audible frames are used up here. Without a restart, the five frames heard
    // below would hold only one more.
    EXPECT_NEAR(hear(2)[1], level(EffectLevel, 50), 1e-6);
    playEffect(1);
    std::vector<float> heard = hear(5);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_NEAR(heard[frame], level(EffectLevel, 50), 1e-6) << frame;
    EXPECT_EQ(heard[3], 0.0f);  // its last frame, then nothing: played once
    EXPECT_EQ(heard[4], 0.0f);
}

TEST_F(Channels, VolumesAndStopMusic)
{
    stopMusic();  // nothing loaded: nothing happens
    audioSettings.volume[ChannelMusic] = 100;
    playMusic(0);
    EXPECT_NEAR(hear(1)[0], level(MusicLevel, 100), 1e-6);
    // Volume 0 is quiet, not silent: -3000 hundredths is a factor of about 0.032. For 250 the sum
    // gives +4500, which is held at full level.
    for (int32_t volume : {0, 37, 250}) {  // 250 from a hand-edited file: full level, no louder
        audioSettings.volume[ChannelMusic] = volume;
        // The music is already playing, so the new volume is applied to its buffer without another
        // play request; the log checked below shows none.
        applyChannelVolume(ChannelMusic);
        EXPECT_NEAR(hear(1)[0], level(MusicLevel, volume), 1e-6) << volume;
    }
    stopMusic();
    EXPECT_EQ(hear(1)[0], 0.0f);
    // Stopping silences the music but leaves it loaded in its slot.
    EXPECT_EQ(audioSettings.channelSlot[ChannelMusic], 0);
    // A stop is logged even when no music was loaded, and volume changes are not logged.
    EXPECT_EQ(soundRequestLog, (std::vector<std::string>{"stopMusic", "music 0", "stopMusic"}));
}

// A load reads the header and leaves the samples to be read later from the
// file it opened: removed meanwhile, the sound still plays whole; cut short,
// what is left plays, then silence, with a warning naming the file.
TEST_F(Channels, SamplesComeFromTheFileTheLoadOpened)
{
    std::vector<int16_t> samples;
    // Runs from -20000 to 31987, which fits 16 bits, and never hits 0. Neighbours differ too, so a
    // lost, repeated or silenced frame shows up.
    for (int i = 0; i < 4000; ++i)
        samples.push_back(static_cast<int16_t>(i * 13 - 20000));
    const std::vector<uint8_t> wave = monoWave(platform::DeviceRate, samples);
    const std::filesystem::path path = folder.path / "sound/se/2.wav";
    // Samples are 16-bit mono, two bytes each, so what remains of the file is its header. Cutting
    // at header + 2000 leaves 1000 of the 4000 frames.
    const size_t header = wave.size() - samples.size() * 2;
    const struct {
        const char* name;
        void (*change)(const std::filesystem::path&, size_t header);
        size_t framesLeft;
        const char* warning;
    } cases[] = {
        {"removed", [](const std::filesystem::path& file, size_t) { std::filesystem::remove(file); }, 4000, nullptr},
        {"cut short",
         [](const std::filesystem::path& file, size_t at) { std::filesystem::resize_file(file, at + 2000); }, 1000,
         ": 2000 of the 8000 bytes of samples could be read (the file is shorter than when it was opened); the rest "
         "plays as silence\n"},
    };
    for (const auto& c : cases) {
        // Written again for each case, as the one before removed or shortened it.
        folder.write("sound/se/2.wav", wave);
        std::snprintf(soundFileName, sizeof soundFileName, "sound\\se\\2.wav");
        // Reads are held from before the load until the file has been changed. Otherwise the
        // samples might already be in memory and the change would go untested.
        platform::holdSampleReads(true);
        testing::internal::CaptureStderr();
        const int32_t slot = loadSoundIntoSlot(-1);
        c.change(path, header);
        platform::holdSampleReads(false);
        ASSERT_GE(slot, 0) << c.name;
        platform::playSoundBuffer(soundSlots[slot].buffer, false);
        const std::vector<float> heard = hear(samples.size());
        const std::string warnings = testing::internal::GetCapturedStderr();
        // The buffer is played directly, with no channel volume, so samples must match exactly.
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(heard[i], i < c.framesLeft ? samples[i] / 32768.0f : 0.0f) << c.name << ", frame " << i;
        EXPECT_EQ(warnings, c.warning != nullptr ? "gloamhall: " + path.string() + c.warning : "") << c.name;
        // The buffer goes first, since clearing the slot drops the pointer to it.
        platform::releaseSoundBuffer(soundSlots[slot].buffer);
        soundSlots[slot] = SoundSlot{};
    }
}

// Each volume step is 30 hundredths, so 120 gives +600: the cap at full level is not applied here.
// At the int32_t extremes the product would overflow, so the result must stop at the type's
// limits.
TEST(Attenuation, HundredthsOfDecibelsPerVolume)
{
    const struct {
        int32_t volume;
        int32_t attenuation;
    } cases[] = {{100, 0},
                 {50, -1500},
                 {0, -3000},
                 {120, 600},
                 {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
                 {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()}};
    for (const auto& c : cases)
        EXPECT_EQ(attenuationFor(c.volume), c.attenuation) << c.volume;
}
