/*
 * A sound backend with no output: opening, creating, playing and rewinding report failure, and the
 * remaining calls do nothing with what they are given.
 */
#include "platform/platform.h"

namespace platform {

bool openSoundDevice() { return false; }
void closeSoundDevice() {}
SoundBuffer createSoundBuffer(const PcmFormat&, const uint8_t*, size_t) { return nullptr; }
void releaseSoundBuffer(SoundBuffer) {}
bool playSoundBuffer(SoundBuffer, bool) { return false; }
void stopSoundBuffer(SoundBuffer) {}
bool rewindSoundBuffer(SoundBuffer) { return false; }
void setSoundBufferVolume(SoundBuffer, int32_t) {}

}  // namespace platform
