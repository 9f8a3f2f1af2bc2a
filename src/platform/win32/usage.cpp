// What the process has used, from the Windows API.
#include <windows.h>

#include <psapi.h>

#include "platform/usage.h"

namespace platform {

namespace {

double seconds(const FILETIME& time)
{
    return double((uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) / 1e7;  // 100 ns units
}

}  // namespace

// Sums kernel and user time over the process's threads, so two threads busy for one second add
// two. A failed query gives 0.
double processCpuSeconds()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0.0;
    return seconds(kernel) + seconds(user);
}

double threadCpuSeconds()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;
    return seconds(kernel) + seconds(user);
}

// The highest working set so far, which does not fall when memory is given back.
uint64_t peakResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return counters.PeakWorkingSetSize;
}

}  // namespace platform
