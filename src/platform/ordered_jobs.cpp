#include "platform/ordered_jobs.h"

#include <algorithm>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace platform {

OrderedJobs::OrderedJobs(unsigned helpers)
{
#ifdef __EMSCRIPTEN__
    (void)helpers;  // the browser build has no threads
#else
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            helpers_.emplace_back([this] { helpOut(); });
        } catch (const std::system_error&) {
            break;  // those started share the work
        }
    }
#endif
}

OrderedJobs::~OrderedJobs()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobGiven_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void OrderedJobs::give(Job job)
{
    if (helpers_.empty()) {
        entries_.push_back({nullptr, job(), true});
        ++firstUnstarted_;
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({std::move(job), {}, false});
    }
    jobGiven_.notify_one();
}

size_t OrderedJobs::pending() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

bool OrderedJobs::takeOldest(std::string& result, bool wait)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait)
        jobDone_.wait(lock, [this] { return entries_.empty() || entries_.front().done; });
    if (entries_.empty() || !entries_.front().done)
        return false;
    result = std::move(entries_.front().result);
    entries_.pop_front();
    --firstUnstarted_;
    return true;
}

// A helper takes the oldest job nobody has started and runs it unlocked;
// the entry stays put until it is taken, which waits for it to be done.
void OrderedJobs::helpOut()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        jobGiven_.wait(lock, [this] { return stopping_ || firstUnstarted_ < entries_.size(); });
        if (firstUnstarted_ == entries_.size())
            return;  // stopping, and every job given has been started
        Entry& entry = entries_[firstUnstarted_++];
        const Job job = std::move(entry.job);
        lock.unlock();
        std::string result = job();
        lock.lock();
        entry.result = std::move(result);
        entry.done = true;
        jobDone_.notify_all();
    }
}

unsigned usableProcessors()
{
    unsigned processors = std::thread::hardware_concurrency();
#ifdef __linux__
    // Those the process may run on (taskset, a container's share), not all.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        processors = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return std::max(1u, processors);
}

unsigned spareProcessors(unsigned limit) { return std::min(limit, usableProcessors() - 1); }

}  // namespace platform
