/*
 * Supplies the millisecond tick count, measured from process start or pinned by fixTickCount, and
 * remembers the last value handed out for tickCountSeen. steadySeconds reads the steady clock
 * directly and ignores the pinning.
 */
#include <chrono>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/usage.h"

namespace platform {

static const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
static bool tickCountFixed = false;
static uint32_t fixedTickCount = 0;
static bool tickCountRead = false;
static uint32_t lastTickCount = 0;

void fixTickCount(uint32_t value)
{
    tickCountFixed = true;
    fixedTickCount = value;
}

bool tickCountSeen(uint32_t& value)
{
    // Written even when the result is false; it is then 0.
    value = lastTickCount;
    return tickCountRead;
}

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint32_t tickCount()
{
    if (tickCountFixed) {
        lastTickCount = fixedTickCount;
    } else {
        const auto elapsed = std::chrono::steady_clock::now() - processStart;
        // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
        lastTickCount = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    tickCountRead = true;
    return lastTickCount;
}

}  // namespace platform
