/*
 * Implements the generator's signal tools: random numbers, recursive filters, reverb, mixing and
 * level control. Filters and reverbs keep their memory in structs owned by the caller, so each
 * independent stream needs its own, fed in sample order. Whole-signal helpers build that state
 * themselves and run through process, which makes one pass for a one-shot and two for a loop.
 * Mastering comes last in the chain, since it measures the finished signal before choosing a
 * single gain.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

// Each call moves the state on, so adding or removing a draw changes every later number from the
// same generator.
uint64_t nextRandom(Rng& rng)
{
    uint64_t z = (rng.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is just under 1 and
// never rounds up to it.
float uniform(Rng& rng) { return float(nextRandom(rng) >> 40) / float(1 << 24); }

float bipolar(Rng& rng) { return uniform(rng) * 2.0f - 1.0f; }

// Dividing by a0 here lets filter do without it. The delay state is left at zero.
static Biquad normalised(float b0, float b1, float b2, float a0, float a1, float a2)
{
    Biquad q;
    q.b0 = b0 / a0;
    q.b1 = b1 / a0;
    q.b2 = b2 / a0;
    q.a1 = a1 / a0;
    q.a2 = a2 / a0;
    return q;
}

Biquad lowPass(float freq, float q)
{
    float w = 2 * Pi * freq / SampleRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad highPass(float freq, float q)
{
    float w = 2 * Pi * freq / SampleRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad bandPass(float freq, float q)
{
    Biquad filter;
    retuneBandPass(filter, freq, q);
    return filter;
}

void retuneBandPass(Biquad& filter, float freq, float q)
{
    float w = 2 * Pi * freq / SampleRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Biquad tuned = normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    // Carrying the state over lets the output run on through a retune; starting again from zero in
    // mid-sound would click.
    tuned.z1 = filter.z1;
    tuned.z2 = filter.z2;
    filter = tuned;
}

Biquad highShelf(float freq, float gainDb)
{
    // The amplitude is the square root of the shelf's gain: 4 dB gives about 1.26 here and 1.58 on
    // the shelf. The alpha below corresponds to a Q of 0.707.
    float a = std::pow(10.0f, gainDb / 40), w = 2 * Pi * freq / SampleRate;
    float c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0f), root = 2 * std::sqrt(a) * alpha;
    return normalised(a * ((a + 1) + (a - 1) * c + root), -2 * a * ((a - 1) + (a + 1) * c),
                      a * ((a + 1) + (a - 1) * c - root), (a + 1) - (a - 1) * c + root,
                      2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - root);
}

Biquad lowShelf(float freq, float gainDb)
{
    float a = std::pow(10.0f, gainDb / 40), w = 2 * Pi * freq / SampleRate;
    float c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0f), root = 2 * std::sqrt(a) * alpha;
    return normalised(a * ((a + 1) - (a - 1) * c + root), 2 * a * ((a - 1) - (a + 1) * c),
                      a * ((a + 1) - (a - 1) * c - root), (a + 1) + (a - 1) * c + root,
                      -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - root);
}

float filter(Biquad& q, float x)
{
    float y = q.b0 * x + q.z1;
    // z1 must be updated before z2, because it needs the z2 of the previous sample.
    q.z1 = q.b1 * x - q.a1 * y + q.z2;
    q.z2 = q.b2 * x - q.a2 * y;
    return y;
}

// Bandwidth sets the pole radius and freq its angle. Taking a as 1 - b - c makes a constant input
// come out unchanged. The past outputs are kept, so a formant can be moved while it sounds.
void tuneResonator(Resonator& r, float freq, float bandwidth)
{
    float t = 1.0f / SampleRate;
    r.c = -std::exp(-2 * Pi * bandwidth * t);
    r.b = 2 * std::exp(-Pi * bandwidth * t) * std::cos(2 * Pi * freq * t);
    r.a = 1 - r.b - r.c;
}

float resonate(Resonator& r, float x)
{
    float y = r.a * x + r.b * r.y1 + r.c * r.y2;
    // Shift the older output first, or both would hold the new one.
    r.y2 = r.y1;
    r.y1 = y;
    return y;
}

Reverb makeReverb(float roomSize, float damping, int spread)
{
    // Mutually prime delays (in samples at 22050 Hz, scaled to the rate)
    // keep the echoes diffuse.
    static const int combLengths[8] = {558, 594, 638, 678, 711, 745, 778, 808};
    static const int allPassLengths[4] = {278, 220, 170, 112};
    const float scale = float(SampleRate) / 22050;
    Reverb reverb;
    // With roomSize 0.2 and no spread, the first comb is 558 * 1.27 * 0.8, or 566 samples. Spread
    // is scaled along with the delays and halved for the all-passes, so 23 adds 11 there before
    // scaling.
    for (int i = 0; i < 8; ++i)
        reverb.comb[i].assign(size_t(float(combLengths[i] + spread) * scale * (0.6f + roomSize)), 0.0f);
    for (int i = 0; i < 4; ++i)
        reverb.allPass[i].assign(size_t(float(allPassLengths[i] + spread / 2) * scale), 0.0f);
    // Must stay below 1 or the tail would grow: roomSize 0.2 gives 0.756 and 1 gives 0.98.
    reverb.feedback = 0.7f + 0.28f * roomSize;
    reverb.damping = damping;
    return reverb;
}

// Returns only the echoes, silent until the first delays have run through; callers add the dry
// sound themselves.
float reverberate(Reverb& r, float x)
{
    float sum = 0;
    for (int i = 0; i < 8; ++i) {
        float& cell = r.comb[i][size_t(r.combAt[i])];
        float out = cell;
        // The low-pass sits inside the feedback path, so the highs fade sooner with each trip
        // round the comb.
        r.combLow[i] = out * (1 - r.damping) + r.combLow[i] * r.damping;
        cell = x * 0.015f + r.combLow[i] * r.feedback;
        sum += out;
        r.combAt[i] = (r.combAt[i] + 1) % int(r.comb[i].size());
    }
    for (int i = 0; i < 4; ++i) {
        float& cell = r.allPass[i][size_t(r.allPassAt[i])];
        float delayed = cell;
        cell = sum + delayed * 0.5f;
        sum = delayed - sum;
        r.allPassAt[i] = (r.allPassAt[i] + 1) % int(r.allPass[i].size());
    }
    return sum;
}

int samplesFor(float seconds) { return int(std::lround(seconds * SampleRate)); }

float gainForDb(float db) { return std::pow(10.0f, db / 20); }

// The floor makes silence read -180 dB instead of minus infinity.
float dbForGain(float gain) { return 20 * std::log10(std::max(gain, 1e-9f)); }

float noteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12); }

// Returns a count, not a frequency: 440.3 Hz over 28000 samples gives 440. Even the lowest tone
// gets one full cycle.
double loopCycles(float freq, int loopSamples)
{
    return std::max(1.0, std::round(double(freq) * loopSamples / SampleRate));
}

void mixWrapped(Signal& out, const Signal& sound, int start, float gain)
{
    size_t size = out.size();
    // Handles starts before zero or past the end: -3 in a loop of 10 becomes 7. The loop must not
    // be empty. A sound longer than the loop goes round again and adds to itself.
    size_t at = size_t(((start % int(size)) + int(size)) % int(size));
    for (float x : sound) {
        out[at] += x * gain;
        at = at + 1 == size ? 0 : at + 1;
    }
}

void mixClipped(Signal& out, const Signal& sound, int start, float gain)
{
    for (size_t i = 0; i < sound.size(); ++i) {
        // Signed, so a negative start drops the opening of the sound and still places the rest
        // correctly.
        long at = long(start) + long(i);
        if (at >= 0 && at < long(out.size()))
            out[size_t(at)] += sound[i] * gain;
    }
}

void mixPanned(Channels& out, const Signal& sound, int start, float gain, float pan)
{
    // The angle runs from 0 to a quarter turn. At pan 0 both gains are 0.707, whose squares add up
    // to 1.
    float angle = (pan + 1) * Pi / 4;
    mixWrapped(out[0], sound, start, gain * std::cos(angle));
    mixWrapped(out[1], sound, start, gain * std::sin(angle));
}

template <class Step>
static void process(Signal& signal, bool looped, Step step)
{
    // On a loop the step sees each index twice, so anything it derives from the index must repeat
    // exactly.
    if (looped) {
        processLooped(signal, step);
        return;
    }
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = step(i, signal[i]);
}

void fadeOut(Signal& signal, float seconds)
{
    size_t fade = std::min(signal.size(), size_t(samplesFor(seconds)));
    // The very last sample becomes 0. A fade longer than the signal is cut to its length.
    for (size_t i = 0; i < fade; ++i)
        signal[signal.size() - 1 - i] *= float(i) / float(fade);
}

void fadeIn(Signal& signal, float seconds)
{
    size_t fade = std::min(signal.size(), size_t(samplesFor(seconds)));
    for (size_t i = 0; i < fade; ++i)
        signal[i] *= float(i) / float(fade);
}

void addReverb(Signal& signal, float roomSize, float damping, float wet, bool looped)
{
    Reverb reverb = makeReverb(roomSize, damping);
    process(signal, looped, [&](size_t, float x) { return x + wet * reverberate(reverb, x); });
}

void addStereoReverb(Channels& loop, float roomSize, float damping, float wet)
{
    Reverb left = makeReverb(roomSize, damping), right = makeReverb(roomSize, damping, 23);
    Signal& l = loop[0];
    Signal& r = loop[1];
    // Twice round the loop, keeping the second pass, as processLooped does.
    Signal wetLeft(l.size()), wetRight(r.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < l.size(); ++i) {
            float middle = 0.5f * (l[i] + r[i]);
            wetLeft[i] = reverberate(left, middle);
            wetRight[i] = reverberate(right, middle);
        }
    // The echoes are added only after both passes; adding them earlier would feed the reverbs
    // their own output on the second.
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] += wet * wetLeft[i];
        r[i] += wet * wetRight[i];
    }
}

void lowPassSignal(Signal& signal, float freq, bool looped)
{
    Biquad lp = lowPass(freq, 0.707f);
    process(signal, looped, [&](size_t, float x) { return filter(lp, x); });
}

void highPassSignal(Signal& signal, float freq, bool looped)
{
    Biquad hp = highPass(freq, 0.707f);
    process(signal, looped, [&](size_t, float x) { return filter(hp, x); });
}

// Every channel turns by the same amount, which keeps left and right aligned. Starts outside the
// loop wrap as in mixWrapped.
void rotateLoop(Channels& loop, int start)
{
    for (Signal& channel : loop) {
        int size = int(channel.size());
        std::rotate(channel.begin(), channel.begin() + ((start % size) + size) % size, channel.end());
    }
}

float peakOf(const Signal& signal)
{
    float peak = 0;
    for (float x : signal)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

void scaleToPeak(Signal& signal, float peak)
{
    float gain = peak / std::max(peakOf(signal), 1e-9f);
    for (float& x : signal)
        x *= gain;
}

float loudnessOf(const Signal& signal, bool looped)
{
    // Weighting is done on a copy; the caller's signal is untouched.
    Signal weighted = signal;
    Biquad shelf = highShelf(1681, 4), rumble = highPass(38, 0.5f);
    process(weighted, looped, [&](size_t, float x) { return filter(rumble, filter(shelf, x)); });
    // A loop is heard as a whole; a one-shot by its loudest 400 ms.
    size_t window = looped ? weighted.size() : std::min(weighted.size(), size_t(samplesFor(0.4f)));
    double sum = 0, loudest = 0;
    // A running sum: each new square goes in and the one leaving the window comes out, and the sum
    // counts only once the window is full. For a loop the window is the whole signal, so just the
    // final total counts.
    for (size_t i = 0; i < weighted.size(); ++i) {
        sum += double(weighted[i]) * weighted[i];
        if (i >= window)
            sum -= double(weighted[i - window]) * weighted[i - window];
        if (i + 1 >= window)
            loudest = std::max(loudest, sum);
    }
    return -0.691f + 10 * float(std::log10(std::max(loudest / double(window), 1e-12)));
}

void masterTo(Signal& signal, float targetLoudness, float ceilingDb, bool looped)
{
    float gain = gainForDb(targetLoudness - loudnessOf(signal, looped));
    float ceiling = gainForDb(ceilingDb) * 0.99f;
    // The smaller gain wins. If the target asks for 10 dB (3.16) but the peak is 0.5 under a -1 dB
    // ceiling, the gain stops at 0.882 / 0.5, about 1.76.
    gain = std::min(gain, ceiling / std::max(peakOf(signal), 1e-9f));
    for (float& x : signal)
        x *= gain;
}

void masterStereoTo(Channels& loop, float targetLoudness, float ceilingDb)
{
    // Loudness adds the channels' powers.
    double power = 0;
    float peak = 0;
    for (const Signal& channel : loop) {
        // Turns the level back into mean power before adding: two channels at -20 together make
        // about -17.
        power += std::pow(10.0, (double(loudnessOf(channel, true)) + 0.691) / 10);
        peak = std::max(peak, peakOf(channel));
    }
    float loudness = -0.691f + 10 * float(std::log10(std::max(power, 1e-12)));
    float gain = gainForDb(targetLoudness - loudness);
    gain = std::min(gain, gainForDb(ceilingDb) * 0.99f / std::max(peak, 1e-9f));
    for (Signal& channel : loop)
        for (float& x : channel)
            x *= gain;
}
