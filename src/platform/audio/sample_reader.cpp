// The sample reader: a sound load on the tick opens the file and checks its
// header; the PCM is read here when the output first plays it, into memory
// the tick never touches, and the buffers released on the tick are freed
// here too (freeing a few megabytes of touched memory is itself a good part
// of a millisecond).
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/files.h"

namespace platform {

namespace {

// A read of the voice's PCM, or the voice to free.
struct SampleJob {
    MixerVoice* voice = nullptr;
    bool discard = false;
};

// Never destroyed, so that buffers released during the program's exit still
// find it. Its thread starts with the first job and runs until
// stopSampleReader.
struct SampleReader {
    std::mutex lock;
    std::condition_variable jobsChanged;  // a job queued, the hold lifted, one done, or the stop asked
    std::condition_variable pcmArrived;
    std::deque<SampleJob> jobs;
    bool held = false;
    bool busy = false;      // a job taken from the queue is being done
    bool stopping = false;  // the thread ends once the queue is empty; new jobs are done by their caller
    std::thread thread;
};

SampleReader& reader()
{
    static SampleReader* const record = new SampleReader;
    return *record;
}

// Read in pieces, so that a pass waiting for the start of a long sound plays
// as soon as its first piece is in.
constexpr size_t ReadPiece = size_t{256} << 10;

void publishPcm(MixerVoice& voice, size_t bytes)
{
    {
        std::lock_guard hold(reader().lock);
        voice.pcmRead.store(bytes, std::memory_order_release);
    }
    reader().pcmArrived.notify_all();
}

void readSamples(MixerVoice& voice)
{
    size_t held = 0;
    int error = 0;
    while (held < voice.pcmBytes && error == 0 && !voice.released) {
        const size_t wanted = std::min(ReadPiece, voice.pcmBytes - held);
        const size_t got =
            readFileInto(voice.file.descriptor, voice.fileOffset + held, voice.pcm.get() + held, wanted, error);
        held += got;
        if (got < wanted)
            break;
        publishPcm(voice, held);
    }
    if (held < voice.pcmBytes && !voice.released) {
        const std::string why = error != 0 ? std::strerror(error) : "the file is shorter than when it was opened";
        warn(voice.file.path + ": " + std::to_string(held) + " of the " + std::to_string(voice.pcmBytes) +
             " bytes of samples could be read (" + why + "); the rest plays as silence");
    }
    if (held < voice.pcmBytes) {
        std::memset(voice.pcm.get() + held, 0, voice.pcmBytes - held);
        publishPcm(voice, voice.pcmBytes);
    }
    closeFile(voice.file);
}

void doJob(const SampleJob& job)
{
    if (job.discard)
        delete job.voice;
    else
        readSamples(*job.voice);
}

#ifdef __EMSCRIPTEN__
// The browser build has no threads: each job is done at once.
void queueJob(const SampleJob& job) { doJob(job); }
#else
void readInTurn()
{
    SampleReader& record = reader();
    std::unique_lock hold(record.lock);
    for (;;) {
        // A stop lifts the hold: the jobs queued are done before the thread ends.
        record.jobsChanged.wait(hold, [&] { return record.stopping || (!record.held && !record.jobs.empty()); });
        if (record.jobs.empty())
            return;
        const SampleJob job = record.jobs.front();
        record.jobs.pop_front();
        record.busy = true;
        hold.unlock();
        doJob(job);
        hold.lock();
        record.busy = false;
        record.jobsChanged.notify_all();
    }
}

void queueJob(const SampleJob& job)
{
    SampleReader& record = reader();
    {
        std::lock_guard hold(record.lock);
        if (!record.thread.joinable() && !record.stopping) {
            try {
                record.thread = std::thread(readInTurn);
            } catch (const std::system_error&) {
            }
        }
        if (record.thread.joinable() && !record.stopping) {
            record.jobs.push_back(job);
            record.jobsChanged.notify_all();
            return;
        }
    }
    doJob(job);  // no thread could be had: on the caller's
}
#endif

}  // namespace

bool awaitVoicePcm(MixerVoice& voice, size_t bytes, std::chrono::steady_clock::time_point deadline)
{
    if (voice.pcmRead.load(std::memory_order_acquire) >= bytes)
        return true;
    if (!voice.readAsked.exchange(true))
        queueJob(SampleJob{&voice, false});
    std::unique_lock hold(reader().lock);
    return reader().pcmArrived.wait_until(hold, deadline, [&] {
        return voice.pcmRead.load(std::memory_order_acquire) >= bytes;
    });
}

void discardVoices(const std::vector<MixerVoice*>& voices)
{
    for (MixerVoice* voice : voices)
        queueJob(SampleJob{voice, true});
}

void awaitSampleReads()
{
    SampleReader& record = reader();
    std::unique_lock hold(record.lock);
    record.jobsChanged.wait(hold, [&] { return record.jobs.empty() && !record.busy; });
}

void stopSampleReader()
{
#ifndef __EMSCRIPTEN__
    SampleReader& record = reader();
    std::thread ending;
    {
        std::lock_guard hold(record.lock);
        if (!record.thread.joinable())
            return;
        record.stopping = true;
        ending = std::move(record.thread);
    }
    record.jobsChanged.notify_all();
    ending.join();
    std::lock_guard hold(record.lock);
    record.stopping = false;
#endif
}

void holdSampleReads(bool held)
{
    {
        std::lock_guard hold(reader().lock);
        reader().held = held;
    }
    reader().jobsChanged.notify_all();
}

}  // namespace platform
