// When the browser's animation frames run game ticks: one every 15 ms of wall
// time, never more often. After a stall at most MaxCatchUpTicks run at once
// and the rest are dropped; while paused (hidden tab, storage being synced)
// none run, and the first frame after the pause ticks once, without a burst.
// Pure functions: the native build compiles them too, for the tests.
#pragma once

#include "platform/tick_step.h"

namespace platform {

constexpr double TickPeriodMs = std::chrono::duration<double, std::milli>(TickPeriod).count();
constexpr int MaxCatchUpTicks = 4;

struct TickPacer {
    bool running = false;  // false before the first frame and after a pause
    double dueMs = 0.0;    // when the next tick is due
};

// The ticks to run in an animation frame at nowMs (a steady clock).
int ticksDue(TickPacer& pacer, double nowMs, bool paused);

}  // namespace platform
