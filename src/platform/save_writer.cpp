// Save writes: the replace on the caller's thread, so that the new file is
// in place when the game's tick ends, and in the window the flush to the disk
// on a thread of its own, off the tick. A flush still waiting for a file
// whose newer version is already in place flushes only that newer one, since
// only the last bytes matter.
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct FlushJob {
    std::string gamePath;
    std::string path;  // the real path, resolved when the write was asked for
    UnflushedFile file;
};

// The flusher's queue and the outcomes the game has not taken yet. The
// thread runs between startSaveFlusher and stopSaveFlusher; without it the
// writes flush before they return.
struct SaveFlusher {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<FlushJob> waiting;  // at most one per file
    std::deque<SaveWriteOutcome> outcomes;
    bool stopping = false;
    std::thread thread;

    // Waits for every flush asked for, then ends the thread.
    void stop()
    {
        if (!thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        changed.notify_one();
        thread.join();
        stopping = false;
    }

    // A program that ends through exit() still has its waiting flushes done.
    ~SaveFlusher() { stop(); }
};

SaveFlusher& saveFlusher()
{
    static SaveFlusher flusher;
    return flusher;
}

#ifndef __EMSCRIPTEN__  // the browser build has no threads: its writes flush on the caller's
// Flushes what waits, oldest first, until stopped with nothing left.
void flushInTurn(SaveFlusher& flusher)
{
    std::unique_lock<std::mutex> hold(flusher.lock);
    for (;;) {
        flusher.changed.wait(hold, [&flusher] { return !flusher.waiting.empty() || flusher.stopping; });
        if (flusher.waiting.empty())
            return;
        FlushJob job = std::move(flusher.waiting.front());
        flusher.waiting.pop_front();
        hold.unlock();
        SaveWriteOutcome outcome{job.gamePath, job.path, false, true, {}};
        outcome.written = flushReplacedFile(job.file, &outcome.failure);
        if (!outcome.written)
            outcome.failure.reason = "it is in place but could not be flushed to the disk: " + outcome.failure.reason;
        hold.lock();
        flusher.outcomes.push_back(std::move(outcome));
    }
}
#endif

// Hands a file in place to the flusher, in the place of an older one of the
// same file still waiting (that one is replaced already: it needs no flush).
void queueFlush(SaveFlusher& flusher, FlushJob job)
{
    {
        const std::lock_guard<std::mutex> hold(flusher.lock);
        for (FlushJob& older : flusher.waiting)
            if (older.path == job.path) {
                close(older.file.fd);
                older.file = job.file;
                return;
            }
        flusher.waiting.push_back(std::move(job));
    }
    flusher.changed.notify_one();
}

}  // namespace

void startSaveFlusher()
{
#ifndef __EMSCRIPTEN__
    SaveFlusher& flusher = saveFlusher();
    if (flusher.thread.joinable())
        return;
    try {
        flusher.thread = std::thread(flushInTurn, std::ref(flusher));
    } catch (const std::system_error&) {
        // No thread to be had: the writes flush on the caller's.
    }
#endif
}

void stopSaveFlusher() { saveFlusher().stop(); }

void replaceSaveFile(std::string_view gamePath, const uint8_t* data, size_t size)
{
    SaveFlusher& flusher = saveFlusher();
    SaveWriteOutcome outcome{std::string(gamePath), saveFilePath(gamePath), false, false, {}};
    if (!flusher.thread.joinable()) {
        outcome.written = outcome.replaced = replaceFileAtomically(outcome.path, data, size, &outcome.failure);
    } else {
        UnflushedFile left;
        if (replaceFileLeavingFlush(outcome.path, data, size, left, &outcome.failure)) {
            queueFlush(flusher, FlushJob{outcome.gamePath, outcome.path, left});
            return;  // the flush gives the outcome
        }
    }
    const std::lock_guard<std::mutex> hold(flusher.lock);
    flusher.outcomes.push_back(std::move(outcome));
}

bool takeSaveWriteOutcome(std::string_view gamePath, SaveWriteOutcome& outcome)
{
    SaveFlusher& flusher = saveFlusher();
    const std::lock_guard<std::mutex> hold(flusher.lock);
    for (auto at = flusher.outcomes.begin(); at != flusher.outcomes.end(); ++at)
        if (at->gamePath == gamePath) {
            outcome = std::move(*at);
            flusher.outcomes.erase(at);
            return true;
        }
    return false;
}

}  // namespace platform
