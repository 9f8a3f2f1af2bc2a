#include "platform/tick_step.h"

namespace platform {

std::chrono::steady_clock::time_point nextTickDue(std::chrono::steady_clock::time_point due,
                                                  std::chrono::steady_clock::time_point now)
{
    due += TickPeriod;
    if (due < now)
        due += (now - due) / TickPeriod * TickPeriod;
    return due;
}

void runBackToBack(const TickStep& step)
{
    while (step()) {
    }
}

}  // namespace platform
