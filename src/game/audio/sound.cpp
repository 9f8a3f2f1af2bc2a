#include "audio/sound.h"

SoundSlot soundSlots[SlotCount];
char soundFileName[256] = {};

bool parseWave(const uint8_t*, size_t, WaveData&, const char*& reason)
{
    reason = "not implemented";
    return false;
}
int32_t initSound() { return 0; }
int32_t loadSoundIntoSlot(int32_t) { return -1; }
int32_t stopAllSounds() { return 1; }
int32_t shutdownSound() { return 1; }
