/*
 * Turns stored PCM into the device's stereo float output. describePcm checks a sound and works out
 * its fixed-point step; mixVoices then clears the output, has each voice converted in short runs
 * through convertDeviceFrames, adds them at their gain and clamps the sum. pcmBytesForPass follows
 * the same position arithmetic, so a caller can learn beforehand which bytes a pass will read;
 * change one and the other must follow.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

float gainForHundredthsOfDb(int32_t hundredthsOfDb)
{
    int32_t held = std::clamp(hundredthsOfDb, QuietestHundredthsOfDb, 0);
    // 2000 is 20 for an amplitude ratio times 100 for the hundredths: -600 gives about 0.501. The
    // lowest volume still gives 0.00001, not zero.
    return static_cast<float>(std::pow(10.0, held / 2000.0));
}

// One channel of one source frame as a signed 16-bit sample.
static int16_t sourceSample(const PcmFormat& format, const uint8_t* frame, int channel)
{
    if (format.bitsPerSample == 8)
        return static_cast<int16_t>((frame[channel] - 128) * 256);
    const uint8_t* low = frame + channel * 2;
    return static_cast<int16_t>(static_cast<uint16_t>(low[0] | (low[1] << 8)));
}

static bool supportedFormat(const PcmFormat& format)
{
    bool layout = (format.channels == 1 || format.channels == 2) &&
                  (format.bitsPerSample == 8 || format.bitsPerSample == 16);
    return layout && format.blockAlign == format.channels * format.bitsPerSample / 8 &&
           format.samplesPerSecond >= LowestBufferRate && format.samplesPerSecond <= HighestBufferRate;
}

static_assert(LongestSoundBytes == LongestBufferFrames * DeviceChannels * sizeof(float));

size_t longestSoundBytes(const PcmFormat& format)
{
    if (format.samplesPerSecond == 0)
        return 0;
    // The most source frames whose converted length, rounded down as in describePcm, still fits
    // LongestBufferFrames.
    const uint64_t frames = ((LongestBufferFrames + 1) * format.samplesPerSecond - 1) / DeviceRate;
    return static_cast<size_t>(std::min<uint64_t>(frames * format.blockAlign, LongestSoundBytes));
}

bool describePcm(const PcmFormat& format, const uint8_t* data, size_t size, PcmSource& source)
{
    if (!supportedFormat(format))
        return false;
    // The format check comes first because it rules out a zero blockAlign or rate, both divisors
    // here. A partial block at the end is dropped.
    const uint64_t sourceFrames = size / format.blockAlign;
    const uint64_t deviceFrames = sourceFrames * DeviceRate / format.samplesPerSecond;
    // A tiny sound at a high rate can round down to nothing: 4 frames at 200000 Hz make 0.96 of a
    // device frame.
    if (sourceFrames == 0 || deviceFrames == 0 || deviceFrames > LongestBufferFrames)
        return false;
    source.format = format;
    // Only the pointer is kept and no sample is read, so the bytes may be filled in later but must
    // outlive the source.
    source.blocks = data;
    source.sourceFrames = sourceFrames;
    // Source frames per device frame in 32.32 fixed point: 24000 Hz gives 0.5, or 0x80000000.
    source.step = (uint64_t{format.samplesPerSecond} << 32) / DeviceRate;
    source.deviceFrames = static_cast<size_t>(deviceFrames);
    return true;
}

void convertDeviceFrames(const PcmSource& source, size_t first, size_t count, int16_t* frames)
{
    const PcmFormat& format = source.format;
    const int right = format.channels == 2 ? 1 : 0;
    // The frame index above the point, a 16-bit weight towards the next frame below.
    uint64_t position = first * source.step;
    for (size_t out = 0; out < count; ++out, position += source.step) {
        const uint64_t at = position >> 32;
        const int64_t weight = static_cast<int64_t>((position >> 16) & 0xFFFF);
        const uint8_t* here = source.blocks + at * format.blockAlign;
        // At the last source frame there is no next one, so it is blended with itself instead of
        // reading past the end.
        const uint8_t* there = source.blocks + std::min(at + 1, source.sourceFrames - 1) * format.blockAlign;
        for (int channel = 0; channel < DeviceChannels; ++channel) {
            const int from = channel == 0 ? 0 : right;
            const int64_t a = sourceSample(format, here, from);
            const int64_t b = sourceSample(format, there, from);
            // 64-bit because the difference times the weight can exceed 32 bits. With a = 100, b =
            // 200 and weight 32768 the result is 150.
            frames[out * DeviceChannels + channel] = static_cast<int16_t>(a + (((b - a) * weight) >> 16));
        }
    }
}

size_t pcmBytesForPass(const VoiceView& voice, size_t frameCount)
{
    const PcmSource& source = *voice.source;
    if (!voice.playing || frameCount == 0 || voice.position >= voice.frameCount)
        return 0;
    if (frameCount >= voice.frameCount - voice.position)  // reaches the end (and may wrap)
        return source.sourceFrames * source.format.blockAlign;
    // The last frame read is the one after the last frame's point.
    const uint64_t last = ((voice.position + frameCount - 1) * source.step >> 32) + 1;
    // At step 0.5, 1024 frames from position 0 end at point 511.5, which reads source frames 511
    // and 512, hence 513 frames.
    return std::min(last + 1, source.sourceFrames) * source.format.blockAlign;
}

// Adds one voice into out, advancing it.
static void mixVoice(VoiceView& voice, float* out, size_t frameCount)
{
    // An empty looping voice would otherwise keep the loop below running forever on runs of zero
    // frames.
    if (voice.frameCount == 0)
        voice.playing = false;
    const float scale = voice.gain / 32768.0f;
    constexpr size_t ConvertedFrames = 256;  // converted at a time, on the stack
    int16_t from[ConvertedFrames * DeviceChannels];
    size_t written = 0;
    while (voice.playing && written < frameCount) {
        const size_t run = std::min({frameCount - written, voice.frameCount - voice.position, ConvertedFrames});
        convertDeviceFrames(*voice.source, voice.position, run, from);
        float* to = out + written * DeviceChannels;
        for (size_t i = 0; i < run * DeviceChannels; ++i)
            to[i] += from[i] * scale;
        written += run;
        voice.position += run;
        // A looping voice goes on from its start within the same pass, so a short sound can repeat
        // several times in one output.
        if (voice.position >= voice.frameCount) {
            voice.position = 0;
            voice.playing = voice.looping;
        }
    }
}

void mixVoices(VoiceView* voices, size_t voiceCount, float* out, size_t frameCount)
{
    std::fill(out, out + frameCount * DeviceChannels, 0.0f);
    for (size_t v = 0; v < voiceCount; ++v)
        mixVoice(voices[v], out, frameCount);
    // Clamped only once all voices are in, so voices that cancel each other out are not cut off
    // midway.
    for (size_t i = 0; i < frameCount * DeviceChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
