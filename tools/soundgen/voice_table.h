// The key points and character of each voice, read from
// assets/sound/voices.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VoiceKey {
    float time;      // seconds
    float pitch;     // Hz
    float voiced;    // level of the glottal pulse
    float breath;    // level of the aspiration noise
    float open;      // 0 mouth closed (a hum), 1 open
    float f1, f2, f3;
    float frication;  // level of the hiss of a consonant (h, s, a k's burst) at the lips and teeth
};

struct VoiceStyle {
    float openShare;    // part of each period the glottis is open: small is pressed, large breathy
    float roughness;    // jitter, shimmer, period doubling and harshness, 0 to 1
    float tremorRate;   // Hz: the shake of fear in pitch and loudness
    float tremorDepth;  // fraction of the pitch
    uint64_t seed;
};

struct VoiceRecipe {
    VoiceStyle style;
    std::vector<VoiceKey> keys;
};

// Reads voice number's block from the table. False, with a message naming
// the file and line, when the file is missing, malformed or out of range.
bool readVoice(const std::string& path, int number, VoiceRecipe& recipe, std::string& error);
