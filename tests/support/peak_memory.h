// The test process's peak resident memory, for checks that a loader holds
// no more than a bound while it reads a large file.
#pragma once

#include <sys/resource.h>

#include <cstddef>

// The highest resident set size the process has had so far, in bytes. It
// only grows: the rise across a call is what the call held above every
// earlier peak (a test run on its own starts low).
inline size_t peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// The most memory the process holds at once from its making on, above what
// it held then: the heap's live bytes under AddressSanitizer (whose shadow
// and quarantine swell the resident set), else the resident set (whose peak
// before counts too, so the figure is never low).
class MemoryPeak {
public:
    MemoryPeak();
    size_t rise() const;

private:
    size_t start;
};
