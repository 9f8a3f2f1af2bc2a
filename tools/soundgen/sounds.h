// Every sound the game requests, by folder and number.
#pragma once

#include "dsp.h"

// Music 0 to 3: seamless stereo loops of a minute or more, mastered to the
// common loudness.
Channels makeMusic(int number);
// Effects 0 to 2: one-shots of the interface and the rooms.
Signal makeEffect(int number);
// Voices 3 to 6: Yomika's cries while she is held, from their key points.
struct VoiceRecipe;
Signal makeVoice(const VoiceRecipe& recipe);

// The loudness every music loop is matched to, and the one-shots' own.
constexpr float MusicLoudness = -20.0f;
constexpr float EffectLoudness = -22.0f;
constexpr float VoiceLoudness = -15.0f;
constexpr float PeakCeilingDb = -1.0f;
