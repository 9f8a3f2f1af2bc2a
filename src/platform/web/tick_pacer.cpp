/*
 * Counts the ticks an animation frame owes, from the due time the caller's TickPacer carries
 * between frames.
 */
#include "platform/web/tick_pacer.h"

#include <cmath>

namespace platform {

int ticksDue(TickPacer& pacer, double nowMs, bool paused)
{
    if (paused) {
        pacer.running = false;
        return 0;
    }
    if (!pacer.running) {
        pacer.running = true;
        pacer.dueMs = nowMs;
    }
    if (nowMs < pacer.dueMs)
        return 0;
    // Whole periods missed beyond the tick already due: 35 ms late gives 2, so 3 ticks run and
    // dueMs moves on by 45 ms.
    const double behind = std::floor((nowMs - pacer.dueMs) / TickPeriodMs);
    if (behind >= MaxCatchUpTicks) {
        pacer.dueMs = nowMs + TickPeriodMs;  // the rest of the stall is not made up
        return MaxCatchUpTicks;
    }
    pacer.dueMs += (behind + 1) * TickPeriodMs;
    return static_cast<int>(behind) + 1;
}

}  // namespace platform
