#include "audio/sound.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

SoundSlot soundSlots[SlotCount];
char soundFileName[256] = {};

namespace {

// The device exists; when it does not the game runs silent but still loads.
bool soundDeviceOpen = false;

// A chunk header: its identifier, declared size and where its data starts.
struct ChunkHeader {
    char id[4] = {};
    uint32_t size = 0;
    uint64_t dataStart = 0;
};

uint16_t readU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t readU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

// Reads the chunk header at offset; false when fewer than 8 bytes remain.
bool readChunkHeader(const uint8_t* bytes, size_t size, uint64_t offset, ChunkHeader& chunk)
{
    if (offset > size || size - offset < 8)
        return false;
    std::memcpy(chunk.id, bytes + offset, 4);
    chunk.size = readU32(bytes + offset + 4);
    chunk.dataStart = offset + 8;
    return true;
}

// Where the chunk after this one starts: its data, then a pad byte when odd.
uint64_t chunkEnd(const ChunkHeader& chunk) { return chunk.dataStart + chunk.size + (chunk.size & 1u); }

bool hasId(const char id[4], const char* wanted) { return std::memcmp(id, wanted, 4) == 0; }

// Finds the first top-level RIFF chunk of form type "WAVE".
bool findWaveForm(const uint8_t* bytes, size_t size, ChunkHeader& form)
{
    uint64_t offset = 0;
    while (readChunkHeader(bytes, size, offset, form)) {
        if (hasId(form.id, "RIFF") && form.dataStart + 4 <= size && hasId(reinterpret_cast<const char*>(bytes + form.dataStart), "WAVE"))
            return true;
        offset = chunkEnd(form);
    }
    return false;
}

// Searches the chunks from offset up to the end of the form for id.
bool findChunk(const uint8_t* bytes, size_t size, uint64_t offset, uint64_t formEnd, const char* id, ChunkHeader& chunk)
{
    while (offset < formEnd && readChunkHeader(bytes, size, offset, chunk)) {
        if (hasId(chunk.id, id))
            return true;
        offset = chunkEnd(chunk);
    }
    return false;
}

// The 18 bytes of the format, read from the start of the chunk's data
// whatever its size (a 16-byte PCM format chunk lends two bytes of the next).
bool readFormat(const uint8_t* bytes, size_t size, uint64_t at, WaveData& wave, const char*& reason)
{
    if (at > size || size - at < 18) {
        reason = "the format is cut short";
        return false;
    }
    const uint8_t* format = bytes + at;
    wave.formatTag = readU16(format);
    wave.channels = readU16(format + 2);
    wave.samplesPerSecond = readU32(format + 4);
    wave.blockAlign = readU16(format + 12);
    wave.bitsPerSample = readU16(format + 14);
    // The file's own average rate is ignored and recomputed.
    wave.averageBytesPerSecond = wave.samplesPerSecond * wave.blockAlign;
    if (wave.formatTag != 1) {
        reason = "the first chunk is not a PCM format";
        return false;
    }
    if (wave.channels == 0 || wave.samplesPerSecond == 0 || wave.blockAlign == 0 || wave.bitsPerSample == 0) {
        reason = "the format has no channels, rate, block size or sample size";
        return false;
    }
    return true;
}

}  // namespace

bool parseWave(const uint8_t* bytes, size_t size, WaveData& wave, const char*& reason)
{
    wave = WaveData{};
    ChunkHeader form;
    if (!findWaveForm(bytes, size, form)) {
        reason = "no RIFF WAVE form";
        return false;
    }
    ChunkHeader format;
    if (!readChunkHeader(bytes, size, form.dataStart + 4, format)) {
        reason = "the form holds no chunk";
        return false;
    }
    if (!readFormat(bytes, size, format.dataStart, wave, reason))
        return false;
    // Fewer than 16 bytes cannot hold a PCM format: its last fields would
    // come from the next chunk's header.
    if (format.size < 16) {
        reason = "the format chunk is shorter than the 16 bytes of a PCM format";
        return false;
    }
    ChunkHeader data;
    if (!findChunk(bytes, size, chunkEnd(format), form.dataStart + form.size, "data", data)) {
        reason = "no data chunk";
        return false;
    }
    uint64_t held = size - data.dataStart;
    wave.samples = bytes + data.dataStart;
    wave.declaredSampleBytes = data.size;
    wave.sampleBytes = static_cast<size_t>(data.size < held ? data.size : held);
    wave.dataCutShort = data.size > held;
    return true;
}

int32_t initSound()
{
    for (SoundSlot& slot : soundSlots)
        slot = SoundSlot{};
    soundDeviceOpen = platform::openSoundDevice();
    return soundDeviceOpen ? 1 : 0;
}

// Gives a channel's slot back.
static void freeSlot(int32_t slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    platform::releaseSoundBuffer(soundSlots[slot].buffer);
    soundSlots[slot] = SoundSlot{};
}

static int32_t lowestFreeSlot()
{
    for (int32_t slot = 0; slot < SlotCount; ++slot)
        if (soundSlots[slot].inUse == 0)
            return slot;
    return -1;
}

static void warnAboutSoundFile(const std::string& problem)
{
    platform::warn(platform::dataFilePath(soundFileName) + ": " + problem);
}

static platform::PcmFormat pcmFormatOf(const WaveData& wave)
{
    return platform::PcmFormat{wave.channels, wave.samplesPerSecond, wave.bitsPerSample, wave.blockAlign};
}

// The file's first WaveHeadBytes hold its format and the header of its data
// chunk in all but odd files; the first WaveHeaderBytes must.
constexpr size_t WaveHeadBytes = size_t{64} << 10;
constexpr size_t WaveHeaderBytes = size_t{1} << 20;

// Opens the file named in soundFileName and parses its header: the format,
// and where the samples lie in the file (samplesAt, wave.sampleBytes). The
// samples themselves are left to the buffer to read. False with the problem.
static bool readWave(platform::OpenFile& file, WaveData& wave, uint64_t& samplesAt, std::string& problem)
{
    platform::FileFailure failure;
    if (!platform::openDataFile(soundFileName, file, &failure)) {
        problem = "cannot be read (" + failure.reason + ")";
        return false;
    }
    std::vector<uint8_t> head;
    const char* reason = "";
    bool parsed = false;
    for (size_t headBytes : {WaveHeadBytes, WaveHeaderBytes}) {
        if (!platform::readFilePart(file, 0, headBytes, head, &failure)) {
            problem = "cannot be read (" + failure.reason + ")";
            return false;
        }
        parsed = parseWave(head.data(), head.size(), wave, reason);
        if (parsed || head.size() < headBytes)
            break;
    }
    if (!parsed) {
        problem = reason;
        if (head.size() == WaveHeaderBytes)
            problem += " in the first " + std::to_string(WaveHeaderBytes >> 20) + " MiB";
        return false;
    }
    samplesAt = static_cast<uint64_t>(wave.samples - head.data());
    wave.samples = nullptr;  // the head goes; the buffer reads the samples from the file
    // What the whole file, at its size when opened, holds of the data chunk.
    const uint64_t held = file.size > samplesAt ? file.size - samplesAt : 0;
    wave.sampleBytes = static_cast<size_t>(std::min<uint64_t>(wave.declaredSampleBytes, held));
    wave.dataCutShort = wave.declaredSampleBytes > held;
    if (wave.sampleBytes > platform::longestSoundBytes(pcmFormatOf(wave))) {
        problem = "holds more than the " + std::to_string(platform::LongestSoundSeconds / 60) +
                  " minutes a sound may last, or more than their " + std::to_string(platform::LongestSoundBytes) +
                  " bytes at the output's rate; it is not played";
        return false;
    }
    const size_t soundsHeld = platform::soundBytesHeld();
    if (wave.sampleBytes > platform::SoundBudgetBytes - std::min(soundsHeld, platform::SoundBudgetBytes)) {
        problem = "its " + std::to_string(wave.sampleBytes) + " bytes of samples do not fit beside the " +
                  std::to_string(soundsHeld) + " the sounds held now take, of the " +
                  std::to_string(platform::SoundBudgetBytes) + " all sounds may take; it is not played";
        return false;
    }
    return true;
}

int32_t loadSoundIntoSlot(int32_t previousSlot)
{
    freeSlot(previousSlot);
    int32_t slot = lowestFreeSlot();
    if (slot < 0) {
        platform::warn(std::string("all sound slots are in use; ") + soundFileName + " is not played");
        return -1;
    }
    platform::OpenFile file;
    WaveData wave;
    uint64_t samplesAt = 0;
    std::string problem;
    if (!readWave(file, wave, samplesAt, problem)) {
        warnAboutSoundFile(problem);
        return -1;
    }
    if (wave.dataCutShort)
        warnAboutSoundFile("the data chunk is cut short; playing what it holds");
    soundSlots[slot].buffer =
        platform::createSoundBuffer(pcmFormatOf(wave), std::move(file), samplesAt, wave.sampleBytes);
    if (soundSlots[slot].buffer == nullptr) {
        const std::string format = std::to_string(wave.channels) + " channels of " +
                                   std::to_string(wave.bitsPerSample) + " bits in blocks of " +
                                   std::to_string(wave.blockAlign) + " bytes at " +
                                   std::to_string(wave.samplesPerSecond) + " Hz";
        warnAboutSoundFile(wave.sampleBytes < wave.blockAlign ? "the data chunk holds no whole sample"
                                                              : "the sound format (" + format + ") cannot be played");
        return -1;
    }
    soundSlots[slot].inUse = 1;
    return slot;
}

int32_t stopAllSounds()
{
    for (SoundSlot& slot : soundSlots) {
        if (slot.buffer == nullptr)
            continue;
        platform::stopSoundBuffer(slot.buffer);
        platform::rewindSoundBuffer(slot.buffer);
    }
    return 1;
}

int32_t shutdownSound()
{
    stopAllSounds();
    for (int32_t slot = 0; slot < SlotCount; ++slot)
        freeSlot(slot);
    if (soundDeviceOpen)
        platform::closeSoundDevice();
    soundDeviceOpen = false;
    return 1;
}
