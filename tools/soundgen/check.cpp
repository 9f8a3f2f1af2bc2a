/*
 * Reads wave files one at a time and prints their level, their share of high frequencies and, for
 * paths containing certain words, loop-seam or pitch figures. checkFiles loads a file, refuses it
 * if it is unreadable or very short, and then hands each channel to the print helpers, which only
 * read it. Filters and sums are local to each helper, so no figure depends on the order in which
 * they run.
 */
#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "wavfile.h"

// Compares a 30 ms window with itself at lags from 23 to 233 samples, about 1217 down to 120 Hz,
// and turns the chosen lag into a frequency.
float pitchAt(const Signal& s, size_t centre)
{
    const int window = samplesFor(0.03f), shortest = SampleRate / 1200, longest = SampleRate / 120;
    // The window shifted by the longest lag reaches 652 samples past centre, so points too close
    // to either end give 0. This also keeps the unsigned subtraction below from wrapping round.
    if (centre < size_t(window / 2 + longest) || centre + size_t(window / 2 + longest) >= s.size())
        return 0;
    size_t from = centre - size_t(window / 2);
    auto correlate = [&](int lag) {
        double sum = 0;
        for (int i = 0; i < window; ++i)
            sum += double(s[from + size_t(i)]) * s[from + size_t(i + lag)];
        return sum;
    };
    double energy = correlate(0), best = 0;
    std::vector<double> byLag(size_t(longest + 1), 0.0);
    for (int lag = shortest; lag <= longest; ++lag) {
        byLag[size_t(lag)] = correlate(lag);
        best = std::max(best, byLag[size_t(lag)]);
    }
    // The shortest lag that nearly matches the best: the fundamental, not a
    // multiple of its period.
    int bestLag = shortest;
    // A 400 Hz tone repeats every 70 samples and matches about as well at 140 and 210. Scanning
    // upwards stops on the slope before 70, and the next loop climbs to its top.
    while (bestLag < longest && byLag[size_t(bestLag)] < 0.85 * best)
        ++bestLag;
    while (bestLag < longest && byLag[size_t(bestLag + 1)] > byLag[size_t(bestLag)])
        ++bestLag;
    // Near silence and noise both fail here: the best match must keep over 45% of the energy at
    // lag 0.
    return energy > 1e-6 && best > 0.45 * energy ? float(SampleRate) / float(bestLag) : 0;
}

static float rmsDb(const Signal& s, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return dbForGain(float(std::sqrt(sum / double(count))));
}

static void printLoopFigures(const Signal& s)
{
    float largestStep = 0, stepSquares = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        float step = std::fabs(s[i] - s[i - 1]);
        largestStep = std::max(largestStep, step);
        stepSquares += step * step;
    }
    // At most half the sound, so the two windows never overlap: a loop of 42000 samples compares
    // 21000 with 21000.
    size_t second = std::min(s.size() / 2, size_t(SampleRate));
    // The seam step is the jump from the last sample back to the first. It is inaudible as a seam
    // only in proportion to the ordinary steps printed beside it.
    std::printf("  seam step %.5f (rms step %.5f, largest %.5f); last second %.1f dB, first second %.1f dB\n",
                std::fabs(s.front() - s.back()), std::sqrt(stepSquares / float(s.size())), largestStep,
                rmsDb(s, s.size() - second, second), rmsDb(s, 0, second));
}

// How much of the sound lies high in the band: the level above 4 kHz,
// above 8 kHz and in the band's top fifth, each against the whole, through
// a fourth-order high-pass.
static void printBandFigures(const Signal& s)
{
    double whole = 0;
    for (float x : s)
        whole += double(x) * x;
    std::printf("  above 4 kHz");
    const float cutoffs[] = {4000, 8000, 0.4f * SampleRate};
    for (float cutoff : cutoffs) {
        // Made afresh for each cutoff, so no filter state carries over from the previous band.
        Biquad first = highPass(cutoff, 0.54f), second = highPass(cutoff, 1.31f);
        double high = 0;
        for (float x : s) {
            float y = filter(second, filter(first, x));
            high += double(y) * y;
        }
        if (cutoff != cutoffs[0])
            std::printf(", above %.1f kHz", cutoff / 1000);
        // Both floors keep the logarithm finite; a silent file reads 0 dB.
        std::printf(" %.1f dB", 10 * std::log10(std::max(high, 1e-12) / std::max(whole, 1e-12)));
    }
    std::printf(" (against the whole)\n");
}

static void printPitchContour(const Signal& s)
{
    std::printf("  pitch (Hz, every 50 ms):");
    for (size_t at = 0; at < s.size(); at += size_t(samplesFor(0.05f))) {
        float pitch = pitchAt(s, at);
        if (pitch > 0)
            std::printf(" %.0f", pitch);
        else
            std::printf(" -");
    }
    std::printf("\n");
}

int checkFiles(int count, char** paths)
{
    int result = 0;
    for (int f = 0; f < count; ++f) {
        Channels channels;
        std::string error, path = paths[f];
        // Channels are looked at only after a successful read. The shortest accepted length is
        // 2800 samples, and an empty error means that the length was the reason.
        if (!readWave(path, channels, error) || channels[0].size() < size_t(SampleRate / 10)) {
            std::fprintf(stderr, "%s\n", error.empty() ? (path + ": too short").c_str() : error.c_str());
            result = 1;
            continue;
        }
        // The whole path is searched, directories included, and both words may match.
        bool looped = path.find("bgm") != std::string::npos, voice = path.find("voice") != std::string::npos;
        for (size_t c = 0; c < channels.size(); ++c) {
            const Signal& s = channels[c];
            std::printf("%s%s: %.2f s, peak %.2f dBFS, loudness %.1f LUFS-like\n", path.c_str(),
                        channels.size() == 1 ? "" : c == 0 ? " (left)" : " (right)", float(s.size()) / SampleRate,
                        dbForGain(peakOf(s)), loudnessOf(s, looped));
            printBandFigures(s);
            if (looped)
                printLoopFigures(s);
            if (voice)
                printPitchContour(s);
        }
    }
    return result;
}
