#include "audio/channels.h"

AudioSettings audioSettings;
std::vector<std::string> soundRequestLog;

void playMusic(int32_t number) { soundRequestLog.push_back("music " + std::to_string(number)); }
void playEffect(int32_t number) { soundRequestLog.push_back("effect " + std::to_string(number)); }
void playVoice(int32_t number) { soundRequestLog.push_back("voice " + std::to_string(number)); }
void stopMusic() { soundRequestLog.push_back("stopMusic"); }
void applyChannelVolume(Channel) {}
int32_t attenuationFor(int32_t volume) { return (volume - 100) * 30; }
