// The native drivers' pacing: ticks due on whole periods, late ticks run once
// and the missed ones dropped; back to back until the step ends the run.
#include <gtest/gtest.h>

#include "platform/tick_step.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

TEST(TickStep, NextTickIsDueOnWholePeriodsAndMissedOnesAreDropped)
{
    const Clock::time_point start{};
    struct Case {
        const char* what;
        int ranAtMs;     // when the tick due at start ended
        int nextDueMs;   // when the next one is due
    } cases[] = {
        {"on time", 3, 15},
        {"ending exactly when the next is due", 15, 15},
        {"late by part of a period: the next runs at once", 20, 15},
        {"three periods missed: the latest runs at once", 47, 45},
        {"a long stall", 1000, 990},
    };
    for (const Case& c : cases) {
        const Clock::time_point due = platform::nextTickDue(start, start + milliseconds(c.ranAtMs));
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(due - start).count(), c.nextDueMs) << c.what;
    }
}

TEST(TickStep, BackToBackStepsUntilTheRunIsOver)
{
    int steps = 0;
    platform::runBackToBack([&steps] { return ++steps < 5; });
    EXPECT_EQ(steps, 5);
}

}  // namespace
