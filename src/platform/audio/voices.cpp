// Sound buffers: the table of live voices the output's mixing passes read.
// The tick thread changes buffers under voiceTableLock; a mixing pass holds
// it only to copy the playing voices out and to write their positions back,
// and mixes in between. Buffers are read and freed by the sample reader.
// The output device itself is the backend's.
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform {

namespace {

constexpr size_t MaxVoices = 32;

// A buffer released while a pass may still read it, freed once that pass ends.
struct RetiredVoice {
    MixerVoice* voice = nullptr;
    uint64_t freeAfterPass = 0;
};

struct VoiceSnapshot {
    MixerVoice* voice = nullptr;
    uint32_t serial = 0;
};

std::mutex voiceTableLock;
MixerVoice* voiceTable[MaxVoices] = {};
std::vector<RetiredVoice> retiredVoices;
size_t sampleBytesHeld = 0;  // by the buffers created and not released
uint64_t passesStarted = 0;
uint64_t passesFinished = 0;

// Frees the retired buffers no pass can still be reading. Caller holds the lock.
void freeFinishedRetirees(std::vector<MixerVoice*>& toDelete)
{
    std::erase_if(retiredVoices, [&](const RetiredVoice& retired) {
        if (retired.freeAfterPass > passesFinished)
            return false;
        toDelete.push_back(retired.voice);
        return true;
    });
}

}  // namespace

void runMixPass(float* out, size_t frameCount)
{
    VoiceSnapshot taken[MaxVoices];
    VoiceView views[MaxVoices];
    size_t count = 0;
    {
        std::lock_guard hold(voiceTableLock);
        ++passesStarted;
        for (MixerVoice* voice : voiceTable) {
            if (voice == nullptr || !voice->playing)
                continue;
            taken[count] = {voice, voice->serial};
            views[count] = {&voice->source, voice->frameCount, voice->position,
                            voice->playing, voice->looping, voice->gain};
            ++count;
        }
    }
    // PCM still being read is waited for, up to a bound; a voice whose PCM is
    // not in by then is silent for this pass and keeps its place.
    const auto deadline = std::chrono::steady_clock::now() + LongestPcmWait;
    bool late[MaxVoices] = {};
    for (size_t i = 0; i < count; ++i) {
        late[i] = !awaitVoicePcm(*taken[i].voice, pcmBytesForPass(views[i], frameCount), deadline);
        views[i].playing = views[i].playing && !late[i];
    }
    mixVoices(views, count, out, frameCount);
    std::lock_guard hold(voiceTableLock);
    for (size_t i = 0; i < count; ++i) {
        // A play, stop or rewind during the pass wins over the pass's progress.
        if (late[i] || taken[i].voice->serial != taken[i].serial)
            continue;
        taken[i].voice->position = views[i].position;
        taken[i].voice->playing = views[i].playing;
    }
    ++passesFinished;
}

void forgetMixPasses()
{
    std::vector<MixerVoice*> toDelete;
    {
        std::lock_guard hold(voiceTableLock);
        passesFinished = passesStarted;
        freeFinishedRetirees(toDelete);
    }
    discardVoices(toDelete);
}

SoundBuffer createSoundBuffer(const PcmFormat& format, OpenFile&& file, uint64_t offset, size_t size)
{
    if (offset > file.size || size > file.size - offset)
        return nullptr;
    // Left unzeroed and untouched here: the reader fills every byte before a
    // pass reads it, and the page faults are its own.
    auto* voice = new MixerVoice;
    voice->pcm.reset(new uint8_t[size]);
    voice->pcmBytes = size;
    if (!describePcm(format, voice->pcm.get(), size, voice->source)) {
        delete voice;
        return nullptr;
    }
    voice->frameCount = voice->source.deviceFrames;
    voice->file = std::move(file);
    voice->fileOffset = offset;
    std::vector<MixerVoice*> toDelete;
    bool placed = false;
    {
        std::lock_guard hold(voiceTableLock);
        freeFinishedRetirees(toDelete);
        for (MixerVoice*& entry : voiceTable) {
            if (entry == nullptr) {
                entry = voice;
                placed = true;
                sampleBytesHeld += size;
                break;
            }
        }
    }
    discardVoices(toDelete);
    if (!placed) {
        delete voice;
        return nullptr;
    }
    return voice;
}

void releaseSoundBuffer(SoundBuffer buffer)
{
    if (buffer == nullptr)
        return;
    buffer->released = true;
    std::vector<MixerVoice*> toDelete;
    {
        std::lock_guard hold(voiceTableLock);
        for (MixerVoice*& entry : voiceTable)
            if (entry == buffer) {
                entry = nullptr;
                sampleBytesHeld -= buffer->pcmBytes;
            }
        if (passesStarted == passesFinished)
            toDelete.push_back(buffer);
        else
            retiredVoices.push_back({buffer, passesStarted});
        freeFinishedRetirees(toDelete);
    }
    discardVoices(toDelete);
}

size_t soundBytesHeld()
{
    std::lock_guard hold(voiceTableLock);
    return sampleBytesHeld;
}

bool playSoundBuffer(SoundBuffer buffer, bool looping)
{
    if (buffer == nullptr)
        return false;
    std::lock_guard hold(voiceTableLock);
    buffer->playing = true;
    buffer->looping = looping;
    ++buffer->serial;
    return true;
}

void stopSoundBuffer(SoundBuffer buffer)
{
    if (buffer == nullptr)
        return;
    std::lock_guard hold(voiceTableLock);
    buffer->playing = false;
    ++buffer->serial;
}

bool rewindSoundBuffer(SoundBuffer buffer)
{
    if (buffer == nullptr)
        return false;
    std::lock_guard hold(voiceTableLock);
    buffer->position = 0;
    ++buffer->serial;
    return true;
}

void setSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsOfDb)
{
    if (buffer == nullptr)
        return;
    float gain = gainForHundredthsOfDb(hundredthsOfDb);
    std::lock_guard hold(voiceTableLock);
    buffer->gain = gain;
}

}  // namespace platform
