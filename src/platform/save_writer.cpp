// The save writer: a thread that replaces save files off the game's tick.
// The caller's bytes are copied and handed over; a write still waiting for
// the same file takes the newer bytes instead, since only the last ones
// matter. Each write is the atomic replace of writeSaveFile, so every file
// on disk is one that was written whole.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct SaveJob {
    std::string gamePath;
    std::string path;  // the real path, resolved when the write was asked for
    std::vector<uint8_t> bytes;
};

// The writer's queue and the outcomes the game has not taken yet. The
// thread runs between startSaveWriter and stopSaveWriter; without it the
// writes are done on the caller's thread.
struct SaveWriter {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<SaveJob> waiting;  // at most one per file
    std::deque<SaveWriteOutcome> outcomes;
    bool stopping = false;
    std::thread thread;

    // Waits for every write asked for, then ends the thread.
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

    // A program that ends through exit() still has its waiting writes done.
    ~SaveWriter() { stop(); }
};

SaveWriter& saveWriter()
{
    static SaveWriter writer;
    return writer;
}

SaveWriteOutcome writeNow(const SaveJob& job)
{
    SaveWriteOutcome outcome{job.gamePath, job.path, false, {}};
    outcome.written = replaceFileAtomically(job.path, job.bytes.data(), job.bytes.size(), &outcome.failure);
    return outcome;
}

#ifndef __EMSCRIPTEN__  // the browser build has no threads: its writes stay on the caller's
// Writes what waits, oldest first, until stopped with nothing left.
void writeInTurn(SaveWriter& writer)
{
    std::unique_lock<std::mutex> hold(writer.lock);
    for (;;) {
        writer.changed.wait(hold, [&writer] { return !writer.waiting.empty() || writer.stopping; });
        if (writer.waiting.empty())
            return;
        const SaveJob job = std::move(writer.waiting.front());
        writer.waiting.pop_front();
        hold.unlock();
        SaveWriteOutcome outcome = writeNow(job);
        hold.lock();
        writer.outcomes.push_back(std::move(outcome));
    }
}
#endif

}  // namespace

void startSaveWriter()
{
#ifndef __EMSCRIPTEN__
    SaveWriter& writer = saveWriter();
    if (writer.thread.joinable())
        return;
    try {
        writer.thread = std::thread(writeInTurn, std::ref(writer));
    } catch (const std::system_error&) {
        // No thread to be had: the writes are done on the caller's.
    }
#endif
}

void stopSaveWriter() { saveWriter().stop(); }

void writeSaveFileSoon(std::string_view gamePath, const uint8_t* data, size_t size)
{
    SaveWriter& writer = saveWriter();
    SaveJob job{std::string(gamePath), saveFilePath(gamePath), {}};
    if (!writer.thread.joinable()) {
        job.bytes.assign(data, data + size);
        SaveWriteOutcome outcome = writeNow(job);
        const std::lock_guard<std::mutex> hold(writer.lock);
        writer.outcomes.push_back(std::move(outcome));
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(writer.lock);
        for (SaveJob& older : writer.waiting)
            if (older.path == job.path) {
                older.bytes.assign(data, data + size);
                return;
            }
        job.bytes.assign(data, data + size);
        writer.waiting.push_back(std::move(job));
    }
    writer.changed.notify_one();
}

bool takeSaveWriteOutcome(std::string_view gamePath, SaveWriteOutcome& outcome)
{
    SaveWriter& writer = saveWriter();
    const std::lock_guard<std::mutex> hold(writer.lock);
    for (auto at = writer.outcomes.begin(); at != writer.outcomes.end(); ++at)
        if (at->gamePath == gamePath) {
            outcome = std::move(*at);
            writer.outcomes.erase(at);
            return true;
        }
    return false;
}

}  // namespace platform
