// Jobs run on helper threads whose results are taken back in the order the
// jobs were given: the runner's frame hashes, so that hashing one tick's
// frame overlaps the ticks after it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

using Job = std::function<std::string()>;

class OrderedJobs {
public:
    // Up to helpers threads (fewer when the system gives fewer; none in the
    // browser build, which has no threads). Without any, give runs the job
    // itself.
    explicit OrderedJobs(unsigned helpers);
    ~OrderedJobs();  // lets the helpers finish the jobs given, then joins them
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    void give(Job job);
    // Jobs given and not taken yet.
    size_t pending() const;
    // The oldest job's result, waiting for it when wait is set; false when
    // nothing is pending, or (without wait) the oldest is not done yet.
    bool takeOldest(std::string& result, bool wait);
    size_t helperCount() const { return helpers_.size(); }

private:
    struct Entry {
        Job job;
        std::string result;
        bool done = false;
    };
    void helpOut();

    mutable std::mutex mutex_;
    std::condition_variable jobGiven_;
    std::condition_variable jobDone_;
    std::deque<Entry> entries_;  // oldest first; std::deque keeps their addresses as it grows
    size_t firstUnstarted_ = 0;  // index into entries_
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

// The processors this process may run on (at least one).
unsigned usableProcessors();
// Helper threads worth starting for work beside the calling thread: one per
// other processor, at most limit.
unsigned spareProcessors(unsigned limit);

}  // namespace platform
