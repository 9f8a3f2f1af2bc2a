// The software mixer behind the sound buffers: every buffer keeps its PCM as
// the file holds it and is converted to the device's frame format (stereo,
// DeviceRate) as it plays, a pass at a time, then mixed in float. A load thus
// costs the game's tick no conversion however long the sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform {

constexpr uint32_t DeviceRate = 48000;
constexpr int DeviceChannels = 2;
constexpr uint16_t DeviceBufferFrames = 1024;  // about 21 ms at DeviceRate
constexpr int32_t QuietestHundredthsOfDb = -10000;
// Rates a buffer may declare, and its longest converted length.
constexpr uint32_t LowestBufferRate = 100;
constexpr uint32_t HighestBufferRate = 200000;
constexpr uint64_t LongestBufferFrames = uint64_t{DeviceRate} * LongestSoundSeconds;

// PCM to be read as device frames: whole source blocks, and the source
// position of each device frame in 32.32 fixed point (step per frame).
struct PcmSource {
    PcmFormat format;
    const uint8_t* blocks = nullptr;
    uint64_t sourceFrames = 0;
    uint64_t step = 0;
    size_t deviceFrames = 0;
};

// One buffer: its PCM and its playback state. The state is shared with the
// audio thread and changes only under the voice table lock.
struct MixerVoice {
    std::vector<uint8_t> pcm;     // holds the buffer's data (the whole sound file, as loaded)
    PcmSource source;             // reads pcm
    size_t frameCount = 0;        // in device frames
    size_t position = 0;          // next frame to play
    bool playing = false;
    bool looping = false;
    float gain = 1.0f;
    uint32_t serial = 0;          // bumped by every play, stop and rewind
};

// What one mixing pass needs of a voice, copied out of the shared state.
struct VoiceView {
    const PcmSource* source = nullptr;
    size_t frameCount = 0;
    size_t position = 0;
    bool playing = false;
    bool looping = false;
    float gain = 1.0f;
};

// Linear gain of a volume in hundredths of a decibel, held to
// QuietestHundredthsOfDb..0.
float gainForHundredthsOfDb(int32_t hundredthsOfDb);

// Describes 8-bit unsigned or 16-bit signed PCM, mono or stereo, at any rate
// in LowestBufferRate..HighestBufferRate as device frames. Only whole blocks
// are used. False when the format is unsupported or the result would be
// empty or longer than LongestBufferFrames.
bool describePcm(const PcmFormat& format, const uint8_t* data, size_t size, PcmSource& source);

// Device frames first .. first + count - 1 of the source (interleaved left,
// right), each interpolated linearly between its two nearest source frames.
void convertDeviceFrames(const PcmSource& source, size_t first, size_t count, int16_t* frames);

// Writes frameCount stereo frames to out: the sum of every playing voice at
// its gain, clamped to -1..1. Advances each voice; a looping voice wraps to
// its start, a voice playing once stops at its end and goes back to 0.
void mixVoices(VoiceView* voices, size_t voiceCount, float* out, size_t frameCount);

// One pass of the audio callback over every live buffer (the device's thread
// calls it; tests call it directly to hear what the device would).
void runMixPass(float* out, size_t frameCount);

// After the output stopped for good: no pass is running any more, so the
// buffers released during one are freed now.
void forgetMixPasses();

// The window's comforts: muted, the device plays silence (the voices still
// advance, and no volume changes); paused, it stops where it is and goes on
// from there.
void setSoundOutputMuted(bool muted);
bool soundOutputMuted();
void setSoundOutputPaused(bool paused);

}  // namespace platform
