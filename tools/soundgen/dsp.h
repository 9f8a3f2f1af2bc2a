// Signal building blocks for the sound generator: a seeded noise source,
// biquad and formant filters, a small reverb, loop-safe helpers and the
// level measurements shared with the checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 28 kHz: content up to 14 kHz, and the four music loops (about 257 s in
// all, in stereo) stay under 29 MB.
constexpr int SampleRate = 28000;
constexpr float Pi = 3.14159265358979f;

using Signal = std::vector<float>;
// The channels of a sound, each as long as the others: one for a mono
// sound, left and right for a stereo one.
using Channels = std::vector<Signal>;

// splitmix64: the same numbers on every build and machine.
struct Rng {
    uint64_t state = 0;
};
uint64_t nextRandom(Rng& rng);
float uniform(Rng& rng);  // [0, 1)
float bipolar(Rng& rng);  // [-1, 1)

// Transposed direct form II biquad (RBJ cookbook coefficients).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};
Biquad lowPass(float freq, float q);
Biquad highPass(float freq, float q);
Biquad bandPass(float freq, float q);  // unity gain at the centre
Biquad highShelf(float freq, float gainDb);
Biquad lowShelf(float freq, float gainDb);
// Retunes a band-pass in place, keeping its state, for sweeps.
void retuneBandPass(Biquad& filter, float freq, float q);
float filter(Biquad& filter, float x);

// Two-pole resonator with unity gain at 0 Hz: one formant of a voice.
struct Resonator {
    float a = 1, b = 0, c = 0;
    float y1 = 0, y2 = 0;
};
void tuneResonator(Resonator& resonator, float freq, float bandwidth);
float resonate(Resonator& resonator, float x);

// Mono Schroeder reverb: eight damped combs into four all-passes.
struct Reverb {
    std::vector<float> comb[8];
    std::vector<float> allPass[4];
    int combAt[8] = {};
    int allPassAt[4] = {};
    float combLow[8] = {};
    float feedback = 0.8f;
    float damping = 0.3f;
};
// spread lengthens every delay by that many samples: a second room for the
// other channel of a stereo sound.
Reverb makeReverb(float roomSize, float damping, int spread = 0);
float reverberate(Reverb& reverb, float x);

int samplesFor(float seconds);
float gainForDb(float db);
float dbForGain(float gain);
float noteFrequency(int midiNote);
// The whole number of cycles a tone near freq makes in one loop, so that it
// meets its own start at the seam.
double loopCycles(float freq, int loopSamples);

// Mixes sound into out from start on, wrapping past the end (loops) or
// dropping what falls outside (one-shots).
void mixWrapped(Signal& out, const Signal& sound, int start, float gain);
void mixClipped(Signal& out, const Signal& sound, int start, float gain);
// Mixes a mono sound into a stereo loop, wrapping, placed at pan from -1
// (left) to 1 (right) with constant power.
void mixPanned(Channels& out, const Signal& sound, int start, float gain, float pan);

// Runs a stateful per-sample step over a loop twice and keeps the second
// pass, so the filter state at the end meets its own start: no seam.
template <class Step>
void processLooped(Signal& signal, Step step)
{
    for (size_t i = 0; i < signal.size(); ++i)
        step(i, signal[i]);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = step(i, signal[i]);
}

// Ends a one-shot smoothly so that a cut reverb tail never clicks.
void fadeOut(Signal& signal, float seconds);
// Starts one from rest, for a sound that opens on noise.
void fadeIn(Signal& signal, float seconds);
void addReverb(Signal& signal, float roomSize, float damping, float wet, bool looped);
void lowPassSignal(Signal& signal, float freq, bool looped);
void highPassSignal(Signal& signal, float freq, bool looped);
// One reverb per channel, both fed the middle of the two, the right's room a
// little larger: the tail spreads wide while the dry sound keeps its place.
void addStereoReverb(Channels& loop, float roomSize, float damping, float wet);

// Turns a loop round so that it starts at sample start: the same sound,
// its seam moved.
void rotateLoop(Channels& loop, int start);

float peakOf(const Signal& signal);
void scaleToPeak(Signal& signal, float peak);
// K-weighted level in LUFS-like units (no gating): integrated over a whole
// loop, or the loudest 400 ms of a one-shot (its momentary maximum).
float loudnessOf(const Signal& signal, bool looped);
// Brings a sound to the target loudness, or as near as its peak allows
// without passing the ceiling (no clipping, no limiter).
void masterTo(Signal& signal, float targetLoudness, float ceilingDb, bool looped);
// The same for a stereo loop: the loudness of both channels together, one
// gain for both.
void masterStereoTo(Channels& loop, float targetLoudness, float ceilingDb);
