/*
 * Checks the figures --timedemo reports. One test gives fixed samples to spreadOf; the other runs
 * the program on a short script, has reportOf turn its output into a map, and compares tick counts
 * exactly but most timings only for being there, since they vary by machine.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/timedemo.h"
#include "support/scenario.h"

namespace {

TEST(Timedemo, SpreadTakesNearestRanks)
{
    struct Case {
        std::vector<double> values;
        Spread spread;
    };
    std::vector<double> hundred, thousandAndOne;
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i);
    // Even steps give 0, 2 up to 1000 and odd ones 999, 997 down to 1, so each whole number from 0
    // to 1000 comes once, unsorted.
    for (int i = 0; i <= 1000; ++i)
        thousandAndOne.push_back(i % 2 == 0 ? i : 1000 - i);
    // A rank is the share of the count, rounded up: of 4 values the median is the 2nd smallest and
    // p99 the 4th; of 1001 they are the 501st, 500, and the 991st, 990.
    const Case cases[] = {
        {{}, {0, 0, 0}},
        {{7}, {7, 7, 7}},
        {{3, 1, 2, 40}, {2, 40, 40}},
        {hundred, {50, 99, 100}},
        {thousandAndOne, {500, 990, 1000}},
    };
    for (const Case& c : cases) {
        const Spread spread = spreadOf(c.values);
        EXPECT_EQ(spread.median, c.spread.median) << c.values.size() << " values";
        EXPECT_EQ(spread.p99, c.spread.p99) << c.values.size() << " values";
        EXPECT_EQ(spread.largest, c.spread.largest) << c.values.size() << " values";
    }
}

std::map<std::string, std::string> reportOf(const std::string& out)
{
    std::map<std::string, std::string> report;
    std::istringstream lines(out);
    std::string tag, name, value;
    // Words are taken in threes whatever the line breaks, so the output has to keep to three words
    // a line.
    while (lines >> tag >> name >> value)
        if (tag == "timedemo")
            report[name] = value;
    return report;
}

// A script file replayed to its end without --ticks: the boot, the title
// and a started game, every measure reported.
TEST(Timedemo, ReplaysTheScriptToItsEndAndReportsEveryMeasure)
{
    const std::string script = freshDirectory() + "/run.txt";
    {
        std::FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("# seed 3\n300\n1 Z\n40 RIGHT\n", file);
        std::fclose(file);
    }
    const ScenarioRun run = runGloamhall({"--timedemo", "--input", script, "--data", GLOAMHALL_BUILD_DIR "/data",
                                          "--save", freshDirectory()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::map<std::string, std::string> report = reportOf(run.out);
    // 300 idle ticks, 1 with Z and 40 with RIGHT make 341.
    EXPECT_EQ(report.at("ticks"), "341");
    // The boot's ticks, the loading one above all, are measured apart.
    const int longestAt = std::stoi(report.at("tick_longest_at"));
    EXPECT_GT(longestAt, std::stoi(report.at("boot_ticks")));
    EXPECT_LE(longestAt, 341);
    for (const char* name : {"ticks_per_second", "ticks_per_second_after_boot", "load_ms", "tick_median_ms", "tick_p99_ms", "tick_longest_ms",
                             "interval_median_ms", "interval_p99_ms", "cpu_percent", "peak_memory_mib"})
        EXPECT_TRUE(report.count(name)) << name;
    EXPECT_GT(std::stod(report.at("texture_mib")), 1.0);  // the packs were loaded
}

}  // namespace
