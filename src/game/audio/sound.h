// Sound slots: a small table of loaded buffers, filled from WAV files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

constexpr int32_t SlotCount = 8;

struct SoundSlot {
    platform::SoundBuffer buffer = nullptr;
    int32_t inUse = 0;
};

extern SoundSlot soundSlots[SlotCount];
extern char soundFileName[256];  // game path of the file loadSoundIntoSlot reads

// The parts of a RIFF WAVE file the loader keeps.
struct WaveData {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;  // recomputed: samplesPerSecond * blockAlign
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    const uint8_t* samples = nullptr;  // points into the parsed bytes
    uint32_t declaredSampleBytes = 0;  // the data chunk's size as its header gives it
    size_t sampleBytes = 0;            // what the bytes parsed hold of the data chunk
    bool dataCutShort = false;         // the data chunk declares more than that
};

// Parses a WAV file held in memory. False when the loader would reject it;
// reason then says why.
bool parseWave(const uint8_t* bytes, size_t size, WaveData& wave, const char*& reason);

int32_t initSound();
int32_t loadSoundIntoSlot(int32_t previousSlot);
int32_t stopAllSounds();
int32_t shutdownSound();
