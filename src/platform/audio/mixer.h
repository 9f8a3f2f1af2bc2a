// The software mixer behind the sound buffers: every buffer keeps its PCM as
// the file holds it and is converted to the device's frame format (stereo,
// DeviceRate) as it plays, a pass at a time, then mixed in float. A load thus
// costs the game's tick no conversion however long the sound.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    std::unique_ptr<uint8_t[]> pcm;     // the sound's PCM bytes, filled by the sample reader
    size_t pcmBytes = 0;
    OpenFile file;                      // holds them at fileOffset; the reader's once asked
    uint64_t fileOffset = 0;
    std::atomic<bool> readAsked{false};
    std::atomic<size_t> pcmRead{0};     // how many of them are in (only grows)
    std::atomic<bool> released{false};  // given back: the rest need not be read
    PcmSource source;                   // reads pcm
    size_t frameCount = 0;              // in device frames
    size_t position = 0;                // next frame to play
    bool playing = false;
    bool looping = false;
    float gain = 1.0f;
    uint32_t serial = 0;                // bumped by every play, stop and rewind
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

// The PCM bytes, from the start, that mixing frameCount frames of the voice
// from its position reads.
size_t pcmBytesForPass(const VoiceView& voice, size_t frameCount);

// Writes frameCount stereo frames to out: the sum of every playing voice at
// its gain, clamped to -1..1. Advances each voice; a looping voice wraps to
// its start, a voice playing once stops at its end and goes back to 0.
void mixVoices(VoiceView* voices, size_t voiceCount, float* out, size_t frameCount);

// One pass of the audio callback over every live buffer (the device's thread
// calls it; tests call it directly to hear what the device would).
void runMixPass(float* out, size_t frameCount);

// ---- The sample reader: one thread that reads buffers' PCM from their files
// and frees released buffers, in the order asked (so a buffer is never freed
// while it is read). On a target without threads each is done at once.
//
// A buffer's PCM is read when a pass first needs it, in pieces, published in
// pcmRead as they come: a run that plays nothing (headless) reads nothing.
// Should the file end early or a read fail, the rest is silence, with a
// warning naming the file; a buffer released meanwhile is read no further
// (silence fills it, for a pass still playing it).

// Waits until at least bytes of the voice's PCM are in, asking for the read
// first if need be; false when they are not in by deadline.
bool awaitVoicePcm(MixerVoice& voice, size_t bytes, std::chrono::steady_clock::time_point deadline);

// The longest a mixing pass waits for PCM that is not read yet; after it, the
// voice stays silent for that pass and keeps its place.
constexpr std::chrono::milliseconds LongestPcmWait{200};

// Frees the buffers once the reads asked before are done.
void discardVoices(const std::vector<MixerVoice*>& voices);

// Waits until every read and free asked so far is done (never while held).
void awaitSampleReads();

// Held, the reader starts nothing new (tests stand in a slow disk with it).
void holdSampleReads(bool held);

// Does every read and free asked so far, then ends the reader's thread; a
// later job starts it again.
void stopSampleReader();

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
