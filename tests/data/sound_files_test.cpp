// The generated sound files, read back through the game's own WAV reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "shell/records.h"

namespace {

struct SoundFile {
    const char* folder;
    int number;
    double shortestSeconds;
    double longestSeconds;
};

// Every sound the game requests: music 0-3 (loops), effects 0-2, voices 3-6.
const SoundFile soundFiles[] = {
    {"bgm", 0, 30, 90},    {"bgm", 1, 30, 90},     {"bgm", 2, 30, 90},     {"bgm", 3, 30, 90},
    {"se", 0, 0.05, 2},    {"se", 1, 0.05, 2},     {"se", 2, 0.05, 2},     {"voice", 3, 0.3, 1.5},
    {"voice", 4, 0.3, 1.5}, {"voice", 5, 0.3, 1.5}, {"voice", 6, 0.3, 1.5}};

std::string pathOf(const SoundFile& file)
{
    return std::string(GLOAMHALL_BUILD_DIR) + "/data/sound/" + file.folder + "/" + std::to_string(file.number) + ".wav";
}

// Reads a generated file and parses it with the game's reader; bytes keeps
// what wave points into.
void readSound(const SoundFile& file, std::vector<uint8_t>& bytes, WaveData& wave)
{
    std::ifstream in(pathOf(file), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << "missing or empty";
    const char* reason = "";
    ASSERT_TRUE(parseWave(bytes.data(), bytes.size(), wave, reason)) << reason;
}

std::vector<int16_t> samplesOf(const WaveData& wave)
{
    std::vector<int16_t> samples(wave.sampleBytes / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(wave.samples[2 * i] | (wave.samples[2 * i + 1] << 8));
    return samples;
}

double rmsStep(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        double step = double(samples[i]) - samples[i - 1];
        sum += step * step;
    }
    return std::sqrt(sum / double(samples.size()));
}

double rmsOf(const std::vector<int16_t>& samples, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

}  // namespace

TEST(SoundFiles, EveryRequestedFileIsPcmOfTheRightLengthAndLevel)
{
    resetAllRecords();
    const int ceiling = int(32767 * std::pow(10.0, -1.0 / 20));  // -1 dBFS
    const int floor = int(32767 * std::pow(10.0, -12.0 / 20));   // audibly loud enough
    const int rest = int(32767 * std::pow(10.0, -40.0 / 20));
    for (const SoundFile& file : soundFiles) {
        SCOPED_TRACE(pathOf(file));
        std::vector<uint8_t> bytes;
        WaveData wave;
        ASSERT_NO_FATAL_FAILURE(readSound(file, bytes, wave));
        EXPECT_EQ(wave.formatTag, 1);
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.blockAlign, 2);
        EXPECT_EQ(wave.averageBytesPerSecond, wave.samplesPerSecond * 2);
        ASSERT_EQ(wave.sampleBytes % 2, 0u);
        std::vector<int16_t> samples = samplesOf(wave);
        double seconds = double(samples.size()) / wave.samplesPerSecond;
        EXPECT_GE(seconds, file.shortestSeconds);
        EXPECT_LE(seconds, file.longestSeconds);
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_LE(peak, ceiling);
        EXPECT_GE(peak, floor);
        // A one-shot starts and ends at rest, so playing it never clicks.
        if (std::string(file.folder) != "bgm") {
            EXPECT_LE(std::abs(int(samples.front())), rest);
            EXPECT_LE(std::abs(int(samples.back())), rest);
        }
    }
}

// A loop wraps without a click (its last sample leads into its first like
// any other step) and without a gap (no fade to silence at either side).
TEST(SoundFiles, MusicLoopsMeetAtTheSeam)
{
    resetAllRecords();
    for (const SoundFile& file : soundFiles) {
        if (std::string(file.folder) != "bgm")
            continue;
        SCOPED_TRACE(pathOf(file));
        std::vector<uint8_t> bytes;
        WaveData wave;
        ASSERT_NO_FATAL_FAILURE(readSound(file, bytes, wave));
        std::vector<int16_t> samples = samplesOf(wave);
        double seam = std::abs(double(samples.front()) - samples.back());
        EXPECT_LE(seam, 4 * rmsStep(samples));
        size_t edge = wave.samplesPerSecond / 4;
        double whole = rmsOf(samples, 0, samples.size());
        EXPECT_GE(rmsOf(samples, 0, edge), whole / 8);
        EXPECT_GE(rmsOf(samples, samples.size() - edge, edge), whole / 8);
    }
}
