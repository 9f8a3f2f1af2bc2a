/*
 * Works out when the next tick is due and whether lost focus holds it, and runs ticks without any
 * wait.
 */
#include "platform/tick_step.h"

#include "platform/audio/mixer.h"

namespace platform {

std::chrono::steady_clock::time_point nextTickDue(std::chrono::steady_clock::time_point due,
                                                  std::chrono::steady_clock::time_point now)
{
    due += TickPeriod;
    // The division drops the part period: due 0 and now 50 give 15, then 2 more periods, so 45.
    if (due < now)
        due += (now - due) / TickPeriod * TickPeriod;
    return due;
}

bool holdTicksForFocus(bool pauseOnFocusLoss, bool focused, bool& paused)
{
    const bool pause = pauseOnFocusLoss && !focused;
    if (pause != paused)
        setSoundOutputPaused(pause);
    paused = pause;
    return pause;
}

void runBackToBack(const TickStep& step)
{
    while (step()) {
    }
}

}  // namespace platform
