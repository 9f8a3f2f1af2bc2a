// The fuzz targets in the ordinary suite: every committed seed runs through
// its target, and one valid file of each kind is cut at every length and has
// each of its first 256 bytes set to 0, to 255 and to one more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/records.h"
#include "targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs one input from an exactly sized block, so that ASan sees any read
// past its end; the readers' warnings are dropped.
bool runTarget(const FuzzTarget& target, const std::vector<uint8_t>& input)
{
    const std::vector<uint8_t> exact(input.begin(), input.end());
    testing::internal::CaptureStderr();
    const bool held = target.run(exact.data(), exact.size());
    testing::internal::GetCapturedStderr();
    return held;
}

class FuzzCorpus : public ::testing::Test {
protected:
    void SetUp() override { resetAllRecords(); }
    void TearDown() override { resetAllRecords(); }
};

TEST_F(FuzzCorpus, EverySeedHoldsItsTargetsChecks)
{
    for (const FuzzTarget& target : fuzzTargets) {
        const fs::path folder = fs::path(GLOAMHALL_FUZZ_CORPUS) / target.name;
        size_t seeds = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            ++seeds;
            EXPECT_TRUE(runTarget(target, readFile(entry.path()))) << entry.path();
        }
        EXPECT_GT(seeds, 0u) << target.name << " has no seeds";
    }
}

// The valid file of each kind the sweeps start from.
struct SweepFile {
    const char* target;
    const char* seed;
};

const SweepFile sweepFiles[] = {
    {"image_pack", "four_formats.tad"},
    {"glyph_file", "small.glyphs"},
    {"wave", "fmt18_list.wav"},
    {"settings", "marks_set.rec"},
    {"input_script", "comments_and_keys.txt"},
    {"jpeg", "progressive-restarts.jpg"},
    {"jpeg", "cmyk-adobe.jpg"},
    {"picture_files", "rle8.bmp"},
    {"picture_files", "colour-mapped-rle.tga"},
    {"picture_files", "dxt5.dds"},
    {"picture_files", "rle.hdr"},
    {"picture_files", "text.ppm"},
};

const FuzzTarget& targetNamed(const std::string& name)
{
    for (const FuzzTarget& target : fuzzTargets)
        if (name == target.name)
            return target;
    throw std::runtime_error("no fuzz target " + name);
}

TEST_F(FuzzCorpus, EveryPrefixOfAValidFileIsSafe)
{
    for (const SweepFile& sweep : sweepFiles) {
        const std::vector<uint8_t> whole = readFile(fs::path(GLOAMHALL_FUZZ_CORPUS) / sweep.target / sweep.seed);
        ASSERT_FALSE(whole.empty()) << sweep.seed;
        for (size_t length = 0; length <= whole.size(); ++length)
            EXPECT_TRUE(runTarget(targetNamed(sweep.target),
                                  std::vector<uint8_t>(whole.begin(), whole.begin() + length)))
                << sweep.seed << " cut to " << length << " bytes";
    }
}

TEST_F(FuzzCorpus, EachOfTheFirst256BytesChangedIsSafe)
{
    for (const SweepFile& sweep : sweepFiles) {
        const std::vector<uint8_t> whole = readFile(fs::path(GLOAMHALL_FUZZ_CORPUS) / sweep.target / sweep.seed);
        ASSERT_FALSE(whole.empty()) << sweep.seed;
        for (size_t at = 0; at < whole.size() && at < 256; ++at) {
            for (const int change : {0, 1, 2}) {
                std::vector<uint8_t> changed = whole;
                changed[at] = change == 0 ? 0 : change == 1 ? 255 : static_cast<uint8_t>(whole[at] + 1);
                EXPECT_TRUE(runTarget(targetNamed(sweep.target), changed))
                    << sweep.seed << " with byte " << at << " set to " << int(changed[at]);
            }
        }
    }
}

}  // namespace
