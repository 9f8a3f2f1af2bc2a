// The instruments the music and effects are made of. Each returns one
// dry note or event, to be mixed into a track.
#pragma once

#include <vector>

#include "dsp.h"

// A music-box tine: bright, quick attack, ringing decay.
Signal musicBoxNote(float freq, float seconds, Rng& rng);
// A slow, breathing pad of detuned sines on the given pitches.
Signal padChord(const std::vector<float>& freqs, float seconds, float attack, float release, Rng& rng);
// A struck bell with the inharmonic partials of a church bell.
Signal bellStrike(float freq, float seconds);
// A low hammered string, dark and long.
Signal lowStringNote(float freq, float seconds);
// A board or hinge creaking: stick-slip pulses through wooden resonances.
Signal creak(float seconds, float pulseRate, Rng& rng);
// A soft wooden knock: a short thump on a panel.
Signal woodKnock(float bodyFreq, float seconds, Rng& rng);
// A bowed string: a bright sawtooth-like tone with its partials up to the
// top of the band, a slow bow envelope, vibrato and the hiss of the hair.
Signal bowedString(float freq, float seconds, float attack, Rng& rng);
// A small high bell, struck lightly: glassy partials that ring up high.
Signal glassBell(float freq, float seconds);
// Seamless room tone and air for a loop: noise above a few kHz that breathes
// in whole cycles of the loop, one channel's worth (call twice for stereo).
Signal airLoop(int loopSamples, float lowest, int breathCycles, Rng& rng);
// Seamless wind for a loop of the given length: noise through a band-pass
// that sweeps with slow gusts.
Signal windLoop(int loopSamples, float centre, int gustCycles, Rng& rng);
