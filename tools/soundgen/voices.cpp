// A frightened young woman's voice, from a formant synthesiser: a glottal
// pulse with jitter, shimmer and breath noise, through five formant
// resonators, with pitch and vowel moving along key points.
#include <algorithm>
#include <cmath>

#include "sounds.h"
#include "voice_table.h"

namespace {

VoiceKey keyAt(const std::vector<VoiceKey>& keys, float t)
{
    if (t <= keys.front().time)
        return keys.front();
    for (size_t k = 1; k < keys.size(); ++k) {
        if (t > keys[k].time)
            continue;
        const VoiceKey &a = keys[k - 1], &b = keys[k];
        float u = (t - a.time) / (b.time - a.time);
        u = u * u * (3 - 2 * u);
        auto mix = [u](float x, float y) { return x + (y - x) * u; };
        return {t,
                mix(a.pitch, b.pitch),
                mix(a.voiced, b.voiced),
                mix(a.breath, b.breath),
                mix(a.open, b.open),
                mix(a.f1, b.f1),
                mix(a.f2, b.f2),
                mix(a.f3, b.f3),
                mix(a.frication, b.frication)};
    }
    return keys.back();
}

// Rosenberg glottal flow over one period: opening, closing, then shut.
float glottalFlow(float phase, float openShare)
{
    const float opening = 0.66f * openShare, closing = openShare;
    if (phase < opening)
        return 0.5f * (1 - std::cos(Pi * phase / opening));
    if (phase < closing)
        return std::cos(0.5f * Pi * (phase - opening) / (closing - opening));
    return 0;
}

// The vocal folds: a pulse per period with jitter, shimmer and period
// doubling, shaken by fear, with aspiration noise riding on the flow.
struct Glottis {
    Rng rng;
    Biquad wander = lowPass(4, 0.7f);
    Biquad harshness = bandPass(70, 0.6f);
    float phase = 0, periodPitch = 1, periodLevel = 1, previousFlow = 0;
    bool oddPeriod = false;
};

struct Excitation {
    float flow;   // glottal flow, 0 to 1
    float noise;  // the breath noise of this sample
    float rasp;   // noise bursts where the folds slam shut: the grating of a strained voice
    float sum;    // what drives the vocal tract
};

Excitation glottisStep(Glottis& g, const VoiceKey& key, const VoiceStyle& style, float t)
{
    // Fear shakes pitch and loudness; a slow random wander keeps the pitch from sounding held.
    float shake = std::sin(2 * Pi * style.tremorRate * t);
    float tremor = 1 + style.tremorDepth * shake + 0.6f * filter(g.wander, bipolar(g.rng));
    g.phase += key.pitch * tremor * g.periodPitch / SampleRate;
    if (g.phase >= 1) {
        g.phase -= 1;
        g.oddPeriod = !g.oddPeriod;
        g.periodPitch = 1 + (0.01f + 0.03f * style.roughness) * bipolar(g.rng);
        g.periodLevel = (1 + (0.1f + 0.3f * style.roughness) * bipolar(g.rng)) *
                        (g.oddPeriod ? 1 - 0.45f * style.roughness : 1);
    }
    float flow = glottalFlow(g.phase, style.openShare), noise = bipolar(g.rng);
    float closing = std::max(0.0f, g.previousFlow - flow) * SampleRate / std::max(key.pitch, 50.0f);
    g.previousFlow = flow;
    // Harshness: fast random swings of loudness smear the harmonics.
    float harsh = std::max(0.0f, 1 + 3 * style.roughness * filter(g.harshness, bipolar(g.rng)));
    float voiced = key.voiced * g.periodLevel * harsh * flow;
    float breath = key.breath * noise * (0.35f + 0.65f * flow) * 0.6f;
    float rasp = style.roughness * key.voiced * std::min(1.0f, 0.4f * closing) * bipolar(g.rng);
    return {flow, noise, rasp, (voiced + breath + 0.5f * rasp) * (1 + 4 * style.tremorDepth * shake)};
}

// The vocal tract: five formants, the lips' opening and their radiation.
struct Mouth {
    Resonator formant[5];
    Biquad hiss = highPass(1800, 0.6f);    // breath through the open mouth, up to the top of the band,
    Biquad hissTop = lowPass(7500, 0.5f);  // falling away above 7 kHz as breath does
    Biquad teeth = bandPass(5200, 1.1f);   // the hiss of an s or an h against the teeth
    Biquad grit = highPass(2500, 0.7f);    // the rasp, heard above the voice
    Biquad presence;
    float lipLow = 0, previous = 0;
};

void shapeMouth(Mouth& mouth, const VoiceKey& key)
{
    const float freq[5] = {key.f1, key.f2, key.f3, 3900, 4800};
    const float width[5] = {80 + 120 * key.breath, 110 + 80 * key.breath, 170, 250, 320};
    for (int f = 0; f < 5; ++f)
        tuneResonator(mouth.formant[f], freq[f], width[f]);
}

float mouthStep(Mouth& mouth, const VoiceKey& key, const Excitation& source)
{
    float tract = source.sum;
    for (Resonator& r : mouth.formant)
        tract = resonate(r, tract);
    // A closed mouth keeps only the low murmur of the nose.
    float cutoff = 500 + 6000 * key.open * key.open;
    mouth.lipLow += (1 - std::exp(-2 * Pi * cutoff / SampleRate)) * (tract - mouth.lipLow);
    float radiated = mouth.lipLow - mouth.previous;
    mouth.previous = mouth.lipLow;
    // A frightened voice is never clean: breath rides on every period, more
    // with the mouth open, and the consonants hiss on their own.
    float hiss = (0.1f * key.breath + 0.016f * key.voiced) * (0.3f + 0.7f * key.open) * (0.5f + source.flow);
    float consonant = 0.25f * key.frication * filter(mouth.teeth, source.noise);
    return filter(mouth.presence, radiated) + hiss * filter(mouth.hissTop, filter(mouth.hiss, source.noise)) + consonant +
           0.12f * filter(mouth.grit, source.rasp);
}

Signal speak(const std::vector<VoiceKey>& keys, const VoiceStyle& style)
{
    Glottis glottis;
    glottis.rng.state = style.seed;
    Mouth mouth;
    // A cry carries its upper harmonics; a pressed voice (short open phase)
    // more of them.
    mouth.presence = highShelf(2200, 6 + (0.55f - style.openShare) * 40);
    Signal out(size_t(samplesFor(keys.back().time)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SampleRate;
        VoiceKey key = keyAt(keys, t);
        if (i % 32 == 0)
            shapeMouth(mouth, key);
        out[i] = mouthStep(mouth, key, glottisStep(glottis, key, style, t));
    }
    fadeIn(out, 0.003f);
    fadeOut(out, 0.02f);
    masterTo(out, VoiceLoudness, PeakCeilingDb, false);
    return out;
}

}  // namespace

Signal makeVoice(const VoiceRecipe& recipe) { return speak(recipe.keys, recipe.style); }
