// What the process has used, for --timedemo: a steady clock, processor time
// and the peak of its memory.
#pragma once

#include <cstdint>

namespace platform {

// Seconds on a steady clock (only differences mean anything).
double steadySeconds();

// User and system time of the whole process, all its threads, in seconds.
double processCpuSeconds();

// Processor time of the calling thread alone, in seconds: unlike the steady
// clock, it does not count the time other programs held the processor.
double threadCpuSeconds();

// The most memory the process has held at once (its peak resident set).
uint64_t peakResidentBytes();

}  // namespace platform
