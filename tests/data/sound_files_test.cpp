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
    int channels;
};

// Every sound the game requests: music 0-3 (stereo loops), effects 0-2, voices 3-6.
const SoundFile soundFiles[] = {
    {"bgm", 0, 60, 90, 2},     {"bgm", 1, 60, 90, 2},     {"bgm", 2, 60, 90, 2},     {"bgm", 3, 60, 90, 2},
    {"se", 0, 0.05, 2, 1},     {"se", 1, 0.05, 2, 1},     {"se", 2, 0.05, 2, 1},     {"voice", 3, 0.3, 1.5, 1},
    {"voice", 4, 0.3, 1.5, 1}, {"voice", 5, 0.3, 1.5, 1}, {"voice", 6, 0.3, 1.5, 1}};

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

// One channel's samples out of the interleaved frames.
std::vector<int16_t> samplesOf(const WaveData& wave, int channel)
{
    const size_t frames = wave.sampleBytes / wave.blockAlign;
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* at = wave.samples + i * wave.blockAlign + 2 * size_t(channel);
        samples[i] = int16_t(at[0] | (at[1] << 8));
    }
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

// Runs check on every file of the folders named ("bgm se" and so on), read
// and parsed, under a trace that names the file.
template <class Check>
void forEachSound(const std::string& folders, Check check)
{
    resetAllRecords();
    for (const SoundFile& file : soundFiles) {
        if (folders.find(file.folder) == std::string::npos)
            continue;
        SCOPED_TRACE(pathOf(file));
        std::vector<uint8_t> bytes;
        WaveData wave;
        ASSERT_NO_FATAL_FAILURE(readSound(file, bytes, wave));
        check(file, wave);
    }
}

double decibels(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

// The power of what lies above cutoff against the whole, in dB, through a
// fourth-order Butterworth high-pass (two biquads).
double levelAbove(const std::vector<int16_t>& samples, double cutoff, double rate)
{
    std::vector<double> signal(samples.begin(), samples.end());
    const double whole = rmsOf(samples, 0, samples.size());
    for (double q : {0.5412, 1.3066}) {
        const double w = 2 * M_PI * cutoff / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0,
                     a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& x : signal) {
            const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            x = y;
        }
    }
    double sum = 0;
    for (double x : signal)
        sum += x * x;
    return decibels(std::sqrt(sum / double(signal.size())) / whole);
}

}  // namespace

TEST(SoundFiles, EveryRequestedFileIsPcmOfTheRightLengthAndLevel)
{
    resetAllRecords();
    const int ceiling = int(32767 * std::pow(10.0, -1.0 / 20));  // -1 dBFS
    const int floor = int(32767 * std::pow(10.0, -12.0 / 20));   // audibly loud enough
    const int rest = int(32767 * std::pow(10.0, -40.0 / 20));
    size_t allBytes = 0;
    for (const SoundFile& file : soundFiles) {
        SCOPED_TRACE(pathOf(file));
        std::vector<uint8_t> bytes;
        WaveData wave;
        ASSERT_NO_FATAL_FAILURE(readSound(file, bytes, wave));
        allBytes += bytes.size();
        EXPECT_EQ(wave.formatTag, 1);
        ASSERT_EQ(wave.channels, file.channels);
        EXPECT_EQ(wave.bitsPerSample, 16);
        ASSERT_EQ(wave.blockAlign, 2 * file.channels);
        EXPECT_EQ(wave.averageBytesPerSecond, wave.samplesPerSecond * wave.blockAlign);
        ASSERT_EQ(wave.sampleBytes % wave.blockAlign, 0u);
        int peak = 0;
        for (int channel = 0; channel < file.channels; ++channel) {
            std::vector<int16_t> samples = samplesOf(wave, channel);
            double seconds = double(samples.size()) / wave.samplesPerSecond;
            EXPECT_GE(seconds, file.shortestSeconds);
            EXPECT_LE(seconds, file.longestSeconds);
            for (int16_t s : samples)
                peak = std::max(peak, std::abs(int(s)));
            // A one-shot starts and ends at rest, so playing it never clicks.
            if (std::string(file.folder) != "bgm") {
                EXPECT_LE(std::abs(int(samples.front())), rest);
                EXPECT_LE(std::abs(int(samples.back())), rest);
            }
        }
        EXPECT_LE(peak, ceiling);
        EXPECT_GE(peak, floor);
    }
    // The sound folder is most of the download: at most 30 MB.
    EXPECT_LE(allBytes, 30000000u);
}

// A loop wraps without a click (its last sample leads into its first like
// any other step) and without a gap (no fade to silence at either side).
TEST(SoundFiles, MusicLoopsMeetAtTheSeam)
{
    forEachSound("bgm", [](const SoundFile&, const WaveData& wave) {
        for (int channel = 0; channel < wave.channels; ++channel) {
            SCOPED_TRACE(channel);
            std::vector<int16_t> samples = samplesOf(wave, channel);
            double seam = std::abs(double(samples.front()) - samples.back());
            EXPECT_LE(seam, 4 * rmsStep(samples));
            size_t edge = wave.samplesPerSecond / 4;
            double whole = rmsOf(samples, 0, samples.size());
            EXPECT_GE(rmsOf(samples, 0, edge), whole / 8);
            EXPECT_GE(rmsOf(samples, samples.size() - edge, edge), whole / 8);
            // Nor does the level jump there: the second before the seam and
            // the second after it stand within 3 dB of each other.
            size_t second = wave.samplesPerSecond;
            EXPECT_LE(std::fabs(decibels(rmsOf(samples, samples.size() - second, second) /
                                         rmsOf(samples, 0, second))),
                      3.0);
        }
    });
}

// The music has content up to the top of its band (air, strings, bells),
// not a drone under a low-pass; the cries carry breath and rasp above 4 kHz.
TEST(SoundFiles, MusicAndCriesReachHighInTheirBand)
{
    forEachSound("bgm voice", [](const SoundFile& file, const WaveData& wave) {
        const double rate = wave.samplesPerSecond;
        for (int channel = 0; channel < wave.channels; ++channel) {
            const std::vector<int16_t> samples = samplesOf(wave, channel);
            if (std::string(file.folder) == "bgm")
                EXPECT_GE(levelAbove(samples, 0.35 * rate, rate), -60.0) << "channel " << channel;
            else
                EXPECT_GE(levelAbove(samples, 4000, rate), -25.0);
        }
    });
}

// An effect dies away after its loudest moment instead of stopping short:
// it takes at least 100 ms to fall 40 dB below its loudest 15 ms.
TEST(SoundFiles, EffectsDieAwayAfterTheirLoudestMoment)
{
    forEachSound("se", [](const SoundFile&, const WaveData& wave) {
        const std::vector<int16_t> samples = samplesOf(wave, 0);
        const size_t window = wave.samplesPerSecond * 15 / 1000;
        std::vector<double> levels;
        for (size_t at = 0; at + window <= samples.size(); at += window)
            levels.push_back(rmsOf(samples, at, window));
        const size_t loudest = size_t(std::max_element(levels.begin(), levels.end()) - levels.begin());
        size_t quiet = loudest;
        while (quiet < levels.size() && decibels(levels[quiet] / levels[loudest]) > -40)
            ++quiet;
        EXPECT_GE(double((quiet - loudest) * window) / wave.samplesPerSecond, 0.1);
    });
}
