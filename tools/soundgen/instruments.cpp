/*
 * Synthesises single notes, knocks, creaks and seamless background loops, each returned as a new
 * Signal. Struck and plucked notes describe their partials and leave the rendering to sumPartials;
 * the others drive filters with noise or pulses, or add up oscillators sample by sample. Functions
 * that take an Rng advance it, so the order of calls affects what later ones produce. Only the
 * creak and the knock are scaled to a peak of 1; the rest leave their level to the caller.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

// One sine of a struck note: its frequency as a multiple of the note's, its starting amplitude,
// and the time it takes to fall to about 37%.
struct Partial {
    float ratio;
    float level;
    float decaySeconds;
};

static Signal sumPartials(float freq, float seconds, const std::vector<Partial>& partials, float attackSeconds)
{
    Signal out(size_t(samplesFor(seconds)), 0.0f);
    // At least one sample, so that an attack of zero does not divide by zero.
    float attack = std::max(1.0f, attackSeconds * SampleRate);
    for (const Partial& p : partials) {
        float f = freq * p.ratio;
        // Partials above 12600 Hz are left out, since beyond half the sample rate they would fold
        // back as false tones.
        if (f > SampleRate * 0.45f)
            continue;
        float step = 2 * Pi * f / SampleRate, decay = std::exp(-1.0f / (p.decaySeconds * SampleRate));
        float level = p.level;
        for (size_t i = 0; i < out.size(); ++i) {
            float rise = std::min(1.0f, float(i) / attack);
            // The phase is worked out in double precision, because a float product would grow
            // coarse late in a long note.
            out[i] += level * rise * float(std::sin(double(step) * double(i)));
            level *= decay;
        }
    }
    // Slow partials may still be ringing when the note is cut, so the last 50 ms go down to zero.
    fadeOut(out, 0.05f);
    return out;
}

// The pluck is a noise burst over the first 112 samples, fading linearly, so the note must be at
// least 4 ms long.
Signal musicBoxNote(float freq, float seconds, Rng& rng)
{
    Signal note = sumPartials(freq, seconds,
                              {{1.0f, 1.0f, 1.4f}, {2.0f, 0.18f, 0.5f}, {3.01f, 0.10f, 0.25f},
                               {5.43f, 0.06f, 0.08f}, {8.9f, 0.03f, 0.04f}},
                              0.002f);
    // The pluck of the pin on the comb.
    for (int i = 0; i < samplesFor(0.004f); ++i)
        note[size_t(i)] += 0.15f * bipolar(rng) * (1.0f - float(i) / float(samplesFor(0.004f)));
    return note;
}

// Each note is a pair of voices 0.35% below and above pitch, which beat slowly: 200 Hz becomes
// 199.3 and 200.7, swelling 1.4 times a second. Random phases keep the voices from starting in
// step. Attack and release must be above zero.
Signal padChord(const std::vector<float>& freqs, float seconds, float attack, float release, Rng& rng)
{
    Signal out(size_t(samplesFor(seconds)), 0.0f);
    for (float freq : freqs) {
        for (float detune : {-0.0035f, 0.0035f}) {
            float f = freq * (1 + detune), phase = uniform(rng) * 2 * Pi;
            float step = 2 * Pi * f / SampleRate;
            for (size_t i = 0; i < out.size(); ++i) {
                double t = double(i) * step + phase;
                out[i] += float(std::sin(t) + 0.25 * std::sin(2 * t) + 0.08 * std::sin(3 * t));
            }
        }
    }
    // Dividing by the number of voices keeps a chord of any size within about 1.33.
    float total = float(out.size()) / SampleRate, scale = 1.0f / float(2 * freqs.size());
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SampleRate;
        float rise = std::min(1.0f, t / attack), fall = std::min(1.0f, (total - t) / release);
        out[i] *= scale * rise * rise * fall * fall;
    }
    return out;
}

// The nine levels add up to 4.33, so the result can pass full scale; confirmTock mixes it in at
// 0.08.
Signal bellStrike(float freq, float seconds)
{
    // Partials after the classic analysis of a church bell: hum, prime,
    // minor third, fifth, nominal and the beating upper pair.
    return sumPartials(freq, seconds,
                       {{0.56f, 0.9f, 6.0f}, {0.92f, 0.6f, 4.0f}, {1.19f, 0.7f, 3.0f}, {1.71f, 0.5f, 2.0f},
                        {2.0f, 0.6f, 2.2f}, {2.74f, 0.35f, 1.3f}, {3.0f, 0.3f, 1.1f}, {3.76f, 0.2f, 0.7f},
                        {4.07f, 0.18f, 0.6f}},
                       0.003f);
}

// Stiffness pushes the upper partials sharp: the tenth lies at 10.2 times the pitch instead of 10.
// It also dies in about 0.58 s, against 2.3 s for the first, so the tone darkens as it rings.
Signal lowStringNote(float freq, float seconds)
{
    std::vector<Partial> partials;
    for (int n = 1; n <= 10; ++n) {
        float stretch = std::sqrt(1 + 0.0004f * float(n * n));
        partials.push_back({float(n) * stretch, 1.0f / float(n), 3.5f / (1 + 0.5f * float(n))});
    }
    Signal note = sumPartials(freq, seconds, partials, 0.01f);
    lowPassSignal(note, 900, false);
    return note;
}

Signal creak(float seconds, float pulseRate, Rng& rng)
{
    Signal pulses(size_t(samplesFor(seconds)), 0.0f);
    float phase = 0, total = float(pulses.size());
    for (size_t i = 0; i < pulses.size(); ++i) {
        float t = float(i) / total;
        // The slip rate slows and quickens as the weight shifts.
        float rate = pulseRate * (0.6f + 0.8f * t * (1 - t) * 4) * (1 + 0.25f * std::sin(9 * t));
        // Adding up the rate lets it vary without jumps. A pulse falls whenever the phase passes
        // 1, and keeping the remainder stops the timing from drifting.
        phase += rate / SampleRate;
        if (phase >= 1) {
            phase -= 1;
            pulses[i] = 0.6f + 0.4f * uniform(rng);
        }
        pulses[i] += 0.02f * bipolar(rng);
    }
    // Three fixed resonances colour the pulses, as a wooden body would.
    Biquad body[3] = {bandPass(340, 8), bandPass(720, 10), bandPass(1350, 12)};
    const float level[3] = {1.0f, 0.7f, 0.35f};
    Signal out(pulses.size(), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / total, envelope = std::sin(Pi * t);
        for (int b = 0; b < 3; ++b)
            out[i] += level[b] * filter(body[b], pulses[i]);
        out[i] *= envelope * envelope;
    }
    scaleToPeak(out, 1.0f);
    return out;
}

Signal woodKnock(float bodyFreq, float seconds, Rng& rng)
{
    Signal out(size_t(samplesFor(seconds)), 0.0f);
    Biquad knuckle = lowPass(1800, 0.7f);
    Biquad panel[3] = {bandPass(bodyFreq, 6), bandPass(bodyFreq * 2.3f, 8), bandPass(bodyFreq * 4.1f, 9)};
    const float level[3] = {2.2f, 0.9f, 0.35f};
    int strike = samplesFor(0.006f);
    for (size_t i = 0; i < out.size(); ++i) {
        // Noise strikes for 168 samples, then the panel filters ring on alone. The generator is
        // drawn from only during the strike, so a longer knock does not use more numbers.
        float excite = int(i) < strike ? bipolar(rng) * (1 - float(i) / float(strike)) : 0.0f;
        float x = filter(knuckle, excite);
        for (int b = 0; b < 3; ++b)
            out[i] += level[b] * filter(panel[b], x);
    }
    scaleToPeak(out, 1.0f);
    return out;
}

Signal windLoop(int loopSamples, float centre, int gustCycles, Rng& rng)
{
    // The noise is drawn before filtering so that both passes of processLooped hear the same
    // samples; fresh noise on the second would break the seam.
    Signal wind(size_t(loopSamples), 0.0f);
    for (float& x : wind)
        x = bipolar(rng);
    Biquad band = bandPass(centre, 2.5f), under = lowPass(centre * 2.5f, 0.7f);
    float loop = float(loopSamples), offset = uniform(rng) * 2 * Pi;
    processLooped(wind, [&](size_t i, float x) {
        float cycle = 2 * Pi * float(i) / loop;
        // Gusts from a few slow swells of whole cycles per loop, so they
        // never settle into a pattern and still meet at the seam.
        float gust = 0.45f + 0.3f * std::sin(cycle * float(gustCycles) + offset) +
                     0.15f * std::sin(cycle * float(gustCycles * 2 + 1) + 2 * offset) +
                     0.1f * std::sin(cycle * float(gustCycles * 3 + 1) + 3 * offset);
        // The swells can sum to as low as -0.1, and squaring that below would turn a lull into a
        // faint gust.
        gust = std::max(0.0f, gust);
        // Retuning every 64 samples saves work and is still smooth. Index 0 is included, so each
        // pass starts on the right tuning. The band moves from 0.7 to 1.3 times centre and narrows
        // as the gust rises.
        if (i % 64 == 0)
            retuneBandPass(band, centre * (0.7f + 0.6f * gust), 2.5f + 3 * gust);
        return gust * gust * filter(under, filter(band, x));
    });
    return wind;
}

Signal bowedString(float freq, float seconds, float attack, Rng& rng)
{
    Signal out(size_t(samplesFor(seconds)), 0.0f);
    const float top = SampleRate * 0.45f;
    // One random phase per harmonic below 12600 Hz, 57 of them for a 220 Hz note, so the harmonics
    // do not line up into spikes. The pitch therefore also decides how many numbers are drawn.
    std::vector<double> phases;
    for (int n = 1; freq * float(n) < top; ++n)
        phases.push_back(double(uniform(rng)) * 2 * M_PI);
    const float vibratoRate = 4.6f + 0.8f * uniform(rng), release = std::min(1.2f, seconds * 0.4f);
    double cycle = 0;
    Biquad hairBand = bandPass(6000, 0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SampleRate;
        // The vibrato grows in after the bow has settled.
        float depth = 0.004f * std::min(1.0f, t / (attack + 0.5f));
        // Counts in cycles, not radians. Every harmonic multiplies this one value, so the vibrato
        // bends them all together, by at most 0.4%.
        cycle += double(freq) * (1 + depth * std::sin(2 * Pi * vibratoRate * t)) / SampleRate;
        double sum = 0;
        for (size_t n = 0; n < phases.size(); ++n) {
            double k = double(n + 1);
            sum += std::sin(2 * M_PI * k * cycle + phases[n]) / k;
        }
        float rise = std::min(1.0f, t / attack), fall = std::min(1.0f, (seconds - t) / release);
        float envelope = rise * rise * (3 - 2 * rise) * fall;
        // The bow noise swells once per cycle of the string and never falls below 35%, which ties
        // it to the note.
        float hair = filter(hairBand, bipolar(rng)) * (0.35f + 0.65f * float(std::fabs(std::sin(M_PI * cycle))));
        out[i] = envelope * (0.5f * float(sum) + 0.12f * hair);
    }
    return out;
}

// The widely spaced, inharmonic partials give the glassy ring. The highest is dropped by
// sumPartials for notes above about 944 Hz.
Signal glassBell(float freq, float seconds)
{
    return sumPartials(freq, seconds,
                       {{1.0f, 1.0f, 2.4f}, {2.76f, 0.45f, 1.2f}, {5.40f, 0.28f, 0.6f}, {8.93f, 0.16f, 0.35f},
                        {13.34f, 0.08f, 0.2f}},
                       0.001f);
}

// Two high-passes in series make the cut below lowest steep. The filters stay fixed and only the
// level moves.
Signal airLoop(int loopSamples, float lowest, int breathCycles, Rng& rng)
{
    Signal air(size_t(loopSamples), 0.0f);
    for (float& x : air)
        x = bipolar(rng);
    // Above lowest, falling gently towards the top as the air of a room does.
    Biquad low = highPass(lowest, 0.7f), lower = highPass(lowest, 0.7f), sheen = lowPass(lowest * 2, 0.5f);
    float loop = float(loopSamples), offset = uniform(rng) * 2 * Pi;
    processLooped(air, [&](size_t i, float x) {
        float cycle = 2 * Pi * float(i) / loop;
        // Stays between 0.4 and 1, so the air never falls silent. With breathCycles 2 the swells
        // make 2 and 7 whole turns per loop and meet at the seam.
        float breath = 0.7f + 0.2f * std::sin(cycle * float(breathCycles) + offset) +
                       0.1f * std::sin(cycle * float(breathCycles * 3 + 1) + 2 * offset);
        return breath * filter(sheen, filter(lower, filter(low, x)));
    });
    return air;
}
