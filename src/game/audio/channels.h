// The music, effect and voice channels and their volumes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Channel = int32_t;
constexpr Channel ChannelMusic = 0;
constexpr Channel ChannelEffect = 1;
constexpr Channel ChannelVoice = 2;
constexpr int ChannelCount = 3;  // each with its volume and its slider

struct AudioSettings {
    int32_t volume[ChannelCount] = {80, 80, 80};
    int32_t channelSlot[ChannelCount] = {-1, -1, -1};
};

extern AudioSettings audioSettings;

// Every sound request of the current tick, in order ("music 0", "effect 1",
// "voice 4", "stopMusic"); the runner clears it before each tick.
extern std::vector<std::string> soundRequestLog;

void playMusic(int32_t number);
void playEffect(int32_t number);
void playVoice(int32_t number);
void stopMusic();
void applyChannelVolume(Channel channel);
int32_t attenuationFor(int32_t volume);
