// The interface and room effects.
#include <cmath>

#include "instruments.h"
#include "sounds.h"

namespace {

struct Layer {
    Signal sound;
    float atSeconds;
    float gain;
};

Signal layered(float seconds, const std::vector<Layer>& layers)
{
    Signal out(size_t(samplesFor(seconds)), 0.0f);
    for (const Layer& layer : layers)
        mixClipped(out, layer.sound, samplesFor(layer.atSeconds), layer.gain);
    return out;
}

// 0: two soft knocks on a wooden door, the second a little weaker.
Signal softKnock()
{
    Rng rng{10};
    Signal out = layered(0.6f, {{woodKnock(170, 0.3f, rng), 0, 1.0f}, {woodKnock(175, 0.3f, rng), 0.21f, 0.75f}});
    lowPassSignal(out, 2200, false);
    addReverb(out, 0.2f, 0.5f, 0.25f, false);
    return out;
}

// 1: a resonant wooden tock with a low chime ringing under it, dying fast
// so that it never drags behind a door or a menu choice.
Signal confirmTock()
{
    Rng rng{11};
    Signal chime = bellStrike(392, 0.9f);
    for (size_t i = 0; i < chime.size(); ++i)
        chime[i] *= std::exp(-float(i) / (0.3f * SampleRate));
    Signal out = layered(0.9f, {{woodKnock(420, 0.4f, rng), 0, 1.0f}, {chime, 0, 0.08f}});
    addReverb(out, 0.35f, 0.4f, 0.3f, false);
    return out;
}

// 2: a soft swish of air, the menu drawn shut: it swells as the sweep
// rises, then dies away on a falling breath and the room's echo.
Signal closingSwish()
{
    Rng rng{12};
    const float swellSeconds = 0.28f;
    Signal out(size_t(samplesFor(0.75f)), 0.0f);
    Biquad band = bandPass(600, 1.5f), air = highPass(5000, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SampleRate;
        float rising = std::min(1.0f, t / swellSeconds), falling = std::max(0.0f, t - swellSeconds);
        if (i % 32 == 0)
            retuneBandPass(band, 500 + 2600 * rising * rising - 900 * std::min(1.0f, falling / 0.3f),
                           1.5f + 2 * rising);
        float envelope = rising * rising * rising * std::exp(-falling / 0.09f);
        float noise = bipolar(rng);
        out[i] = envelope * (filter(band, noise) + 0.1f * filter(air, noise));
    }
    addReverb(out, 0.3f, 0.5f, 0.35f, false);
    return out;
}

}  // namespace

Signal makeEffect(int number)
{
    Signal out = number == 0 ? softKnock() : number == 1 ? confirmTock() : closingSwish();
    fadeOut(out, 0.03f);
    masterTo(out, EffectLoudness, PeakCeilingDb, false);
    return out;
}
