#include "audio/channels.h"

#include <cstdio>
#include <limits>

#include "audio/sound.h"

AudioSettings audioSettings;
std::vector<std::string> soundRequestLog;

namespace {

struct ChannelRule {
    const char* fileFormat;
    bool looping;
    const char* requestName;
};

constexpr ChannelRule channelRules[ChannelCount] = {
    {"sound\\bgm\\%d.wav", true, "music"},
    {"sound\\se\\%d.wav", false, "effect"},
    {"sound\\voice\\%d.wav", false, "voice"},
};

platform::SoundBuffer channelBuffer(Channel channel)
{
    int32_t slot = audioSettings.channelSlot[channel];
    return slot == -1 ? nullptr : soundSlots[slot].buffer;
}

void stopAndRewind(Channel channel)
{
    platform::SoundBuffer buffer = channelBuffer(channel);
    if (buffer == nullptr)
        return;
    platform::stopSoundBuffer(buffer);
    platform::rewindSoundBuffer(buffer);
}

// Stops the channel's sound, loads sound number into a slot and starts it.
void playOnChannel(Channel channel, int32_t number)
{
    const ChannelRule& rule = channelRules[channel];
    soundRequestLog.push_back(std::string(rule.requestName) + " " + std::to_string(number));
    stopAndRewind(channel);
    std::snprintf(soundFileName, sizeof soundFileName, rule.fileFormat, number);
    audioSettings.channelSlot[channel] = loadSoundIntoSlot(audioSettings.channelSlot[channel]);
    platform::SoundBuffer buffer = channelBuffer(channel);
    if (buffer == nullptr)
        return;
    // The volume is set before the sound starts: the mixer runs on its own
    // thread, and a buffer started first could be heard at full level for
    // one device period.
    platform::setSoundBufferVolume(buffer, attenuationFor(audioSettings.volume[channel]));
    if (platform::rewindSoundBuffer(buffer))
        platform::playSoundBuffer(buffer, rule.looping);
}

}  // namespace

void playMusic(int32_t number) { playOnChannel(ChannelMusic, number); }
void playEffect(int32_t number) { playOnChannel(ChannelEffect, number); }
void playVoice(int32_t number) { playOnChannel(ChannelVoice, number); }

void stopMusic()
{
    soundRequestLog.push_back("stopMusic");
    stopAndRewind(ChannelMusic);
}

void applyChannelVolume(Channel channel)
{
    platform::SoundBuffer buffer = channelBuffer(channel);
    if (buffer != nullptr)
        platform::setSoundBufferVolume(buffer, attenuationFor(audioSettings.volume[channel]));
}

// (volume - 100) * 30, held to the 32-bit range for hand-edited volumes.
int32_t attenuationFor(int32_t volume)
{
    int64_t attenuation = (int64_t{volume} - 100) * 30;
    if (attenuation > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (attenuation < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(attenuation);
}
