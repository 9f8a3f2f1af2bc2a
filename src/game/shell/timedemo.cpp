/*
 * Times a run by bracketing each tick with beginTimedTick and endTimedTick, then turns the samples
 * into text. The two must be called in pairs, on the same TickTiming and on the thread that runs
 * the tick, since the second subtracts readings taken by the first. Ticks that begin in the boot
 * scene are only counted; the later ones each add to three parallel vectors, where one index means
 * one tick. timedemoReport reads the result and is meant for the end of the run.
 */
#include "shell/timedemo.h"

#include <algorithm>
#include <cstdio>

#include "gfx/sprite.h"
#include "platform/usage.h"
#include "records/scene_request.h"

// Sorts its own copy: the caller's vector must keep the order of the ticks, which addLongest turns
// into a tick number.
Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return Spread{};
    std::sort(values.begin(), values.end());
    // Rounds the rank up, then makes it an index. With 10 values, 50 percent gives 599 / 100 = 5,
    // index 4, and 99 percent gives 1089 / 100 = 10, index 9. With no values the index would wrap
    // below 0, hence the early return.
    const auto rank = [&values](size_t percent) { return values[(values.size() * percent + 99) / 100 - 1]; };
    return Spread{rank(50), rank(99), values.back()};
}

void beginTimedTick(TickTiming& timing)
{
    timing.tickStart = platform::steadySeconds();
    timing.tickCpuStart = platform::threadCpuSeconds();
    if (timing.ticks == 0)
        timing.runStart = timing.tickStart;
    // Noted before the tick runs, as the tick itself may switch the scene.
    timing.bootTick = currentScene == SceneBoot;
    // No sample stored yet means this is the first tick after the boot, so the reading is taken
    // once.
    if (!timing.bootTick && timing.tickSeconds.empty())
        timing.cpuAfterBoot = platform::processCpuSeconds();
}

void endTimedTick(TickTiming& timing)
{
    // Read first, so that the bookkeeping below does not count as part of the tick.
    const double end = platform::steadySeconds();
    ++timing.ticks;
    timing.runEnd = end;
    timing.cpuAtEnd = platform::processCpuSeconds();
    if (timing.bootTick) {
        ++timing.bootTicks;
        if (currentScene != SceneBoot)  // the tick that loaded the packs and switched to the title
            timing.loadSeconds = end - timing.tickStart;
        return;
    }
    timing.tickSeconds.push_back(end - timing.tickStart);
    timing.startSeconds.push_back(timing.tickStart);
    timing.cpuSeconds.push_back(platform::threadCpuSeconds() - timing.tickCpuStart);
}

namespace {

// The format must hold exactly one conversion for a double.
void addLine(std::string& report, const char* name, const char* format, double value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    report += std::string("timedemo ") + name + " " + text + "\n";
}

// NAME_ms and NAME_at: the largest of the times of the ticks after the boot,
// and the tick it was.
void addLongest(std::string& report, const std::string& name, const std::vector<double>& seconds, uint64_t bootTicks)
{
    const auto longest = std::max_element(seconds.begin(), seconds.end());
    if (longest == seconds.end())
        return;
    addLine(report, (name + "_ms").c_str(), "%.3f", *longest * 1000);
    // Ticks count from 1 over the whole run: after 3 boot ticks, index 4 is tick 8.
    addLine(report, (name + "_at").c_str(), "%.0f", double(bootTicks + (longest - seconds.begin()) + 1));
}

}  // namespace

std::string timedemoReport(const TickTiming& timing)
{
    constexpr double MiB = 1024.0 * 1024.0;
    std::string report;
    const double runSeconds = timing.runEnd - timing.runStart;
    addLine(report, "ticks", "%.0f", double(timing.ticks));
    addLine(report, "boot_ticks", "%.0f", double(timing.bootTicks));
    addLine(report, "ticks_per_second", "%.1f", runSeconds > 0 ? double(timing.ticks) / runSeconds : 0.0);
    // Spans from the first start after the boot to the end of the last tick, waits between ticks
    // included.
    const double afterBoot = timing.startSeconds.empty() ? 0.0 : timing.runEnd - timing.startSeconds.front();
    addLine(report, "ticks_per_second_after_boot", "%.1f",
            afterBoot > 0 ? double(timing.tickSeconds.size()) / afterBoot : 0.0);
    addLine(report, "load_ms", "%.2f", timing.loadSeconds * 1000);

    const Spread ticks = spreadOf(timing.tickSeconds);
    addLine(report, "tick_median_ms", "%.3f", ticks.median * 1000);
    addLine(report, "tick_p99_ms", "%.3f", ticks.p99 * 1000);
    addLongest(report, "tick_longest", timing.tickSeconds, timing.bootTicks);
    // The same by the game thread's processor time, which a busy machine's
    // other programs do not lengthen.
    const Spread work = spreadOf(timing.cpuSeconds);
    addLine(report, "tick_cpu_median_ms", "%.3f", work.median * 1000);
    addLongest(report, "tick_cpu_longest", timing.cpuSeconds, timing.bootTicks);
    addLine(report, "ticks_cpu_over_1ms", "%.0f",
            double(std::count_if(timing.cpuSeconds.begin(), timing.cpuSeconds.end(), [](double t) { return t > 0.001; })));

    std::vector<double> intervals;
    // Start to start, so n ticks give n - 1 intervals; with fewer than two the spread is all 0.
    for (size_t i = 1; i < timing.startSeconds.size(); ++i)
        intervals.push_back(timing.startSeconds[i] - timing.startSeconds[i - 1]);
    const Spread apart = spreadOf(intervals);
    addLine(report, "interval_median_ms", "%.3f", apart.median * 1000);
    addLine(report, "interval_p99_ms", "%.3f", apart.p99 * 1000);
    addLine(report, "cpu_percent", "%.2f",
            afterBoot > 0 ? 100.0 * (timing.cpuAtEnd - timing.cpuAfterBoot) / afterBoot : 0.0);

    addLine(report, "peak_memory_mib", "%.1f", double(platform::peakResidentBytes()) / MiB);
    addLine(report, "texture_mib", "%.1f", double(storedTextureBytes()) / MiB);
    return report;
}
