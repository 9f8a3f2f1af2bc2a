#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

float gainForHundredthsOfDb(int32_t hundredthsOfDb)
{
    int32_t held = std::clamp(hundredthsOfDb, QuietestHundredthsOfDb, 0);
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

size_t longestSoundBytes(const PcmFormat& format)
{
    if (format.samplesPerSecond == 0)
        return 0;
    const uint64_t frames = ((LongestBufferFrames + 1) * format.samplesPerSecond - 1) / DeviceRate;
    return static_cast<size_t>(frames * format.blockAlign);
}

bool convertToDeviceFrames(const PcmFormat& format, const uint8_t* data, size_t size, std::vector<int16_t>& frames)
{
    if (!supportedFormat(format))
        return false;
    uint64_t sourceFrames = size / format.blockAlign;
    uint64_t deviceFrames = sourceFrames * DeviceRate / format.samplesPerSecond;
    if (sourceFrames == 0 || deviceFrames == 0 || deviceFrames > LongestBufferFrames)
        return false;
    frames.assign(deviceFrames * DeviceChannels, 0);
    int right = format.channels == 2 ? 1 : 0;
    // The source position of each output frame in 32.32 fixed point: the
    // frame index above, a 16-bit weight towards the next frame below.
    const uint64_t step = (uint64_t{format.samplesPerSecond} << 32) / DeviceRate;
    uint64_t position = 0;
    for (uint64_t out = 0; out < deviceFrames; ++out, position += step) {
        uint64_t at = position >> 32;
        int64_t weight = static_cast<int64_t>((position >> 16) & 0xFFFF);
        const uint8_t* here = data + at * format.blockAlign;
        const uint8_t* there = data + std::min(at + 1, sourceFrames - 1) * format.blockAlign;
        for (int channel = 0; channel < DeviceChannels; ++channel) {
            int source = channel == 0 ? 0 : right;
            int64_t a = sourceSample(format, here, source);
            int64_t b = sourceSample(format, there, source);
            frames[out * DeviceChannels + channel] = static_cast<int16_t>(a + (((b - a) * weight) >> 16));
        }
    }
    return true;
}

// Adds one voice into out, advancing it.
static void mixVoice(VoiceView& voice, float* out, size_t frameCount)
{
    if (voice.frameCount == 0)
        voice.playing = false;
    float scale = voice.gain / 32768.0f;
    size_t written = 0;
    while (voice.playing && written < frameCount) {
        size_t run = std::min(frameCount - written, voice.frameCount - voice.position);
        const int16_t* from = voice.frames + voice.position * DeviceChannels;
        float* to = out + written * DeviceChannels;
        for (size_t i = 0; i < run * DeviceChannels; ++i)
            to[i] += from[i] * scale;
        written += run;
        voice.position += run;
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
    for (size_t i = 0; i < frameCount * DeviceChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
