// Large files hold no more memory than what they can give the game: a WAV
// file is read only as far as a ten-minute sound, an input script is held
// in about its own size, and a pack header is never believed beyond what
// the file can hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio/sound_fixtures.h"
#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "platform/backend.h"
#include "platform/headless/input_feed.h"
#include "platform/platform.h"
#include "shell/records.h"
#include "support/peak_memory.h"
#include "support/png_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t MiB = size_t{1} << 20;

// 8-bit mono at 100 Hz: ten minutes are 60000 bytes of samples.
constexpr uint32_t SlowRate = 100;
constexpr size_t TenMinutesAtSlowRate = 60000;

// 16-bit stereo at 200 kHz: 800000 bytes a second, where the output's
// stereo float at 48 kHz is 384000.
constexpr uint32_t FastRate = 200000;
constexpr uint64_t FastBytesPerSecond = uint64_t{FastRate} * 4;

// A WAV file whose data chunk declares nearly 4 GiB and holds sampleBytes
// (the file is sparse: its samples take no disk), 8-bit mono at SlowRate or
// 16-bit stereo at FastRate.
void writeLongWave(const fs::path& path, uint64_t sampleBytes, bool fast = false)
{
    const std::vector<uint8_t> format = fast ? formatBody(1, 2, FastRate, 16) : formatBody(1, 1, SlowRate, 8);
    const std::vector<uint8_t> head = waveFile({{"fmt ", format}, {"data", {}, 0xFFFFFFF0}});
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(head.data()), head.size());
    fs::resize_file(path, head.size() + sampleBytes);
}

class LargeFiles : public ::testing::Test {
protected:
    TemporaryFolder folder{"gloamhall-large-files"};

    LargeFiles()
    {
        resetAllRecords();
        platform::setDirectoryOptions(folder.path.string(), folder.path.string());
    }
    ~LargeFiles() override
    {
        for (SoundSlot& slot : soundSlots)
            platform::releaseSoundBuffer(slot.buffer);
        resetAllRecords();
        platform::setDirectoryOptions("", "");
    }
};

TEST_F(LargeFiles, WaveIsReadOnlyAsFarAsATenMinuteSoundAndALongerOneIsRefusedByName)
{
    struct Case {
        uint64_t sampleBytes;
        bool fast;
        bool plays;
    };
    const Case cases[] = {
        {TenMinutesAtSlowRate, false, true},
        {TenMinutesAtSlowRate + 1, false, false},
        {uint64_t{1} << 30, false, false},  // a gigabyte of samples
        // Under ten minutes, but more bytes than ten minutes at the output's rate.
        {FastBytesPerSecond * 240, true, true},
        {FastBytesPerSecond * 300, true, false},
    };
    std::snprintf(soundFileName, sizeof soundFileName, "sound\\bgm\\0.wav");
    const std::string path = platform::dataFilePath(soundFileName);
    for (const Case& c : cases) {
        writeLongWave(path, c.sampleBytes, c.fast);
        const size_t peakBefore = peakResidentBytes();
        testing::internal::CaptureStderr();
        const int32_t slot = loadSoundIntoSlot(-1);
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(slot >= 0, c.plays) << c.sampleBytes << ": " << warnings;
        if (!c.plays) {
            EXPECT_NE(warnings.find(path + ": holds more than the 10 minutes a sound may last"), std::string::npos)
                << c.sampleBytes << ": " << warnings;
        }
        // The buffers are filled when they play: the load holds next to nothing.
        EXPECT_LT(peakResidentBytes() - peakBefore, 160 * MiB) << c.sampleBytes;
        loadSoundIntoSlot(slot);
        for (SoundSlot& entry : soundSlots) {
            platform::releaseSoundBuffer(entry.buffer);
            entry = SoundSlot{};
        }
    }
}

// Three sounds of 100 MB (at the fast rate, two minutes each) in three
// slots: the third does not fit beside the two under the one budget of all
// sounds, and plays once one of the two is given back.
TEST_F(LargeFiles, SoundsOfEverySlotShareOneBudget)
{
    const uint64_t sampleBytes = FastBytesPerSecond * 125;
    ASSERT_GT(3 * sampleBytes, platform::SoundBudgetBytes);
    ASSERT_LE(2 * sampleBytes, platform::SoundBudgetBytes);
    int32_t slots[3] = {-1, -1, -1};
    std::string warnings;
    for (int i = 0; i < 3; ++i) {
        std::snprintf(soundFileName, sizeof soundFileName, "sound\\voice\\%d.wav", i);
        writeLongWave(platform::dataFilePath(soundFileName), sampleBytes, true);
        testing::internal::CaptureStderr();
        slots[i] = loadSoundIntoSlot(-1);
        warnings = testing::internal::GetCapturedStderr();
    }
    EXPECT_GE(slots[0], 0);
    EXPECT_GE(slots[1], 0);
    EXPECT_EQ(slots[2], -1);
    EXPECT_NE(warnings.find("2.wav: its " + std::to_string(sampleBytes) + " bytes of samples do not fit beside the " +
                            std::to_string(2 * sampleBytes) + " the sounds held now take"),
              std::string::npos)
        << warnings;
    EXPECT_EQ(platform::soundBytesHeld(), 2 * sampleBytes);
    slots[2] = loadSoundIntoSlot(slots[0]);  // gives slot 0 back first
    EXPECT_GE(slots[2], 0);
    EXPECT_EQ(platform::soundBytesHeld(), 2 * sampleBytes);
    for (SoundSlot& entry : soundSlots) {
        platform::releaseSoundBuffer(entry.buffer);
        entry = SoundSlot{};
    }
    EXPECT_EQ(platform::soundBytesHeld(), 0u);
}

TEST_F(LargeFiles, InputScriptIsHeldInAboutItsOwnSize)
{
    const fs::path path = folder.path / "input.txt";
    std::string text = "# seed 5\n";
    while (text.size() < 8 * MiB)
        text += "1\n2 Z\n";
    std::ofstream(path, std::ios::binary) << text;
    const size_t peakBefore = peakResidentBytes();
    platform::headless::InputFeed feed;
    std::string error;
    ASSERT_TRUE(platform::headless::loadInputFile(path.string(), feed, error)) << error;
    EXPECT_LT(peakResidentBytes() - peakBefore, 3 * text.size());
    // It still plays line after line: a tick of nothing, two of Z.
    platform::PolledInput input;
    for (int tick = 0; tick < 6; ++tick) {
        ASSERT_TRUE(platform::headless::nextTickInput(feed, input, error)) << error;
        EXPECT_EQ(input.keys[44], tick % 3 == 0 ? 0 : 0x80) << "tick " << tick;
    }
    EXPECT_EQ(feed.script.tickCount, (text.size() - 9) / 6 * 3);
}

TEST_F(LargeFiles, PackHeaderOfMillionsOfLengthsKeepsOnlyWhatItLoads)
{
    // Four million empty images, the most an 8 MiB header can state.
    const int32_t count = 4000000;
    std::string header = std::to_string(count) + "q";
    header.reserve(header.size() + 2 * count);
    for (int32_t i = 0; i < count; ++i)
        header += "0q";
    const size_t peakBefore = peakResidentBytes();
    const PackLayout layout = readPackLayout(reinterpret_cast<const uint8_t*>(header.data()), header.size());
    EXPECT_LT(peakResidentBytes() - peakBefore, 4 * MiB);
    EXPECT_EQ(layout.count, count);
    EXPECT_EQ(layout.images.size(), size_t(MaxPackImages));
    EXPECT_NE(layout.fault.find("only the first 128 are loaded"), std::string::npos) << layout.fault;

    // One more than the file can hold is refused from the count alone.
    header.replace(0, std::to_string(count).size(), std::to_string(count + 1));
    const PackLayout refused = readPackLayout(reinterpret_cast<const uint8_t*>(header.data()), header.size());
    EXPECT_TRUE(refused.images.empty());
    EXPECT_NE(refused.fault.find("the header states 4000001 images, more than a file of"), std::string::npos)
        << refused.fault;
}

}  // namespace

namespace {

// A 1 by 1 PNG whose image data inflates to inflated bytes: a zero filter
// byte and pixel, then copies of the byte before, 258 at a time, in one
// fixed-Huffman block (13 bits a copy: some 420 KB for 64 MiB).
std::vector<uint8_t> inflatingPng(size_t inflated)
{
    std::vector<uint8_t> stream = {0x78, 0x01};
    uint32_t bits = 0;
    int held = 0;
    const auto put = [&](uint32_t value, int count) {  // least significant bit first
        bits |= value << held;
        for (held += count; held >= 8; held -= 8, bits >>= 8)
            stream.push_back(uint8_t(bits));
    };
    const auto putCode = [&](uint32_t code, int count) {  // Huffman codes go most significant bit first
        for (int i = count - 1; i >= 0; --i)
            put((code >> i) & 1, 1);
    };
    put(1, 1);  // the last block
    put(1, 2);  // fixed codes
    for (int i = 0; i < 5; ++i)
        putCode(0x30, 8);  // literal 0: the filter byte and the pixel's four bytes
    size_t done = 5;
    for (; done + 258 <= inflated; done += 258) {
        putCode(0xC5, 8);  // length 258
        putCode(0, 5);     // distance 1
    }
    putCode(0, 7);  // end of block
    put(0, 7);
    // The Adler-32 of that many zero bytes: 1, and the count modulo 65521.
    const uint32_t adler = uint32_t(done % 65521) << 16 | 1;
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(uint8_t(adler >> shift));
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&png](const char* type, const std::vector<uint8_t>& body) {
        const std::vector<uint8_t> bytes = pngChunk(type, body);
        png.insert(png.end(), bytes.begin(), bytes.end());
    };
    chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
    chunk("IDAT", stream);
    chunk("IEND", {});
    return png;
}

}  // namespace

TEST_F(LargeFiles, PngWhoseDataInflatesFarPastItsPictureIsRefusedWithoutFollowingIt)
{
    const std::vector<uint8_t> bomb = inflatingPng(size_t{64} << 20);
    ASSERT_LT(bomb.size(), size_t{512} << 10);
    const size_t peakBefore = peakResidentBytes();
    platform::DecodedImage image;
    EXPECT_FALSE(platform::decodeImage(bomb.data(), bomb.size(), image));
    EXPECT_LT(peakResidentBytes() - peakBefore, 8 * MiB);
    // The same picture whose data is its one pixel decodes.
    const std::vector<uint8_t> whole = inflatingPng(5);
    ASSERT_TRUE(platform::decodeImage(whole.data(), whole.size(), image));
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.argb, std::vector<uint32_t>{0});
}
