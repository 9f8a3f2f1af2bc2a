// --timedemo: the time of every tick, taken around frameTick, and the report
// printed when the run ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TickTiming {
    uint64_t ticks = 0;                // every tick run, the boot's included
    uint64_t bootTicks = 0;
    double runStart = 0.0;             // steady-clock seconds when the first tick began
    double runEnd = 0.0;               // and when the last one ended
    double loadSeconds = 0.0;          // the boot's last tick, which loads every pack
    std::vector<double> tickSeconds;   // each tick after the boot: how long it took
    std::vector<double> startSeconds;  // and when it began
    std::vector<double> cpuSeconds;    // and the processor time its thread spent on it
    double cpuAfterBoot = 0.0;         // process time when the first of them began
    double cpuAtEnd = 0.0;
    double tickStart = 0.0;            // of the tick running
    double tickCpuStart = 0.0;
    bool bootTick = false;             // the tick running belongs to the boot scene
};

// The median, 99th percentile (nearest rank) and largest of some values; all
// 0 when there are none.
struct Spread {
    double median = 0.0;
    double p99 = 0.0;
    double largest = 0.0;
};
Spread spreadOf(std::vector<double> values);

void beginTimedTick(TickTiming& timing);
void endTimedTick(TickTiming& timing);

// "timedemo NAME VALUE" lines: ticks and ticks per second of the whole run;
// the tick times, intervals and processor use after the boot; the pack load;
// the peak memory beside the decoded textures' bytes.
std::string timedemoReport(const TickTiming& timing);
