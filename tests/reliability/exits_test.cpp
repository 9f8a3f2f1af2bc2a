// A run may end at any tick, also while its pictures are still decoding on
// the threads of the boot: every run that ends during the boot ends cleanly,
// exit status 0 and no sanitizer report, at every one of its ticks. The
// pack decoded in the background holds the largest pictures of the load,
// all in fixed-code blocks, so that the decode threads are inside them when
// the run ends. GLOAMHALL_GAME may name another build of the game to end
// (scripts/tsan-session --exits runs these with ThreadSanitizer's).
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "support/png_fixture.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// Four 1024 by 512 RGBA pictures of few distinct bytes, which zlib codes in
// short matches and literals: about 1.5 MB each, larger than any shipped
// one, so they are decoded first.
std::vector<uint8_t> fixedCodePack()
{
    std::vector<std::vector<uint8_t>> pictures;
    uint32_t noise = 12345;
    for (int picture = 0; picture < 4; ++picture) {
        PngParts parts;
        parts.width = 1024;
        parts.height = 512;
        std::vector<uint8_t> rows;
        for (uint32_t y = 0; y < parts.height; ++y) {
            rows.push_back(0);
            for (uint32_t x = 0; x < parts.width * 4; ++x) {
                noise = noise * 1664525u + 1013904223u;
                rows.push_back(uint8_t(noise >> 29));
            }
        }
        parts.stream = zlibStream(rows, 1, Z_FIXED);
        pictures.push_back(pngFile(parts));
    }
    return packFile(pictures);
}

ScenarioRun runEndingAt(const std::string& data, int ticks, const std::vector<std::string>& extra = {})
{
    const std::string save = freshDirectory();
    std::vector<std::string> arguments = {"--headless", "--seed", "1",     "--data", data, "--save",
                                          save, "--ticks", std::to_string(ticks)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ScenarioRun run = runGloamhall(arguments);
    fs::remove_all(save);
    return run;
}

constexpr int ExitParts = 6;

class ExitsDuringTheBoot : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { data = new std::string(dataWithPacks({{"cg.tad", fixedCodePack()}})); }
    static void TearDownTestSuite()
    {
        fs::remove_all(fs::path(*data).parent_path());
        delete data;
    }
    static std::string* data;
};

std::string* ExitsDuringTheBoot::data = nullptr;

// The boot's ticks are those before the title's first; each part ends a run
// at every ExitParts-th of them.
TEST_P(ExitsDuringTheBoot, RunEndingAtAnyTickOfTheBootEndsCleanly)
{
    const ScenarioRun whole = runEndingAt(*data, 200, {"--state", "-"});
    ASSERT_EQ(whole.exitStatus, 0) << whole.err;
    int bootTicks = 0;
    while (bootTicks < int(whole.states.size()) && whole.states[size_t(bootTicks)]["currentScene"] == 0)
        ++bootTicks;
    ASSERT_GT(bootTicks, 100) << "the boot should fade the logo in and out before the title";
    ASSERT_LT(bootTicks, int(whole.states.size())) << "the boot never reached the title";
    for (int ticks = 1 + GetParam(); ticks <= bootTicks; ticks += ExitParts) {
        const ScenarioRun run = runEndingAt(*data, ticks);
        EXPECT_EQ(run.exitStatus, 0) << "ended at tick " << ticks << ":\n" << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << "ended at tick " << ticks << ":\n" << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, ExitsDuringTheBoot, testing::Range(0, ExitParts));

}  // namespace
