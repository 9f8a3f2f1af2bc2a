// Jobs handed to helper threads come back in the order they were given,
// however they finish.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/ordered_jobs.h"

namespace {

TEST(OrderedJobs, ResultsComeBackInTheOrderGivenWhenLaterJobsFinishFirst)
{
    for (const unsigned helpers : {0u, 1u, 3u}) {
        platform::OrderedJobs jobs(helpers);
        std::atomic<int> finished{0};
        // With two helpers or more the first job waits until the others are done.
        const bool firstWaits = jobs.helperCount() >= 2;
        std::atomic<bool> release{!firstWaits};
        jobs.give([&] {
            while (!release)
                std::this_thread::yield();
            ++finished;
            return std::string("first");
        });
        for (const char* name : {"second", "third"})
            jobs.give([&finished, name] {
                ++finished;
                return std::string(name);
            });
        std::string result;
        if (firstWaits) {
            while (finished < 2)
                std::this_thread::yield();
            EXPECT_FALSE(jobs.takeOldest(result, false)) << "the oldest is not done: " << result;
            release = true;
        }
        for (const char* name : {"first", "second", "third"}) {
            ASSERT_TRUE(jobs.takeOldest(result, true)) << helpers << " helpers";
            EXPECT_EQ(result, name) << helpers << " helpers";
        }
        EXPECT_EQ(jobs.pending(), 0u);
        EXPECT_FALSE(jobs.takeOldest(result, true));
    }
}

}  // namespace
