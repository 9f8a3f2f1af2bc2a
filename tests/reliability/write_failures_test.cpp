// A picture that cannot be written whole is reported as not written, and
// leaves no part-written file behind: a full disk, a file size limit, and
// the --screenshot of the headless runner on them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint32_t> picture(64 * 48, 0xFF336699u);

// Writes past limit bytes fail with EFBIG, as on a disk that is full there.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{limit, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit saved {};
    sighandler_t oldHandler = nullptr;
};

TEST(WriteFailures, PngThatCannotBeWrittenWholeIsNotReportedWrittenAndLeavesNoPart)
{
    const std::string dir = freshDirectory();
    ASSERT_TRUE(platform::writePng(dir + "/whole.png", picture.data(), 64, 48));
    const uintmax_t wholeSize = fs::file_size(dir + "/whole.png");
    ASSERT_GT(wholeSize, 100u);

    EXPECT_FALSE(platform::writePng("/dev/full", picture.data(), 64, 48));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));  // a device is never removed
    {
        const FileSizeLimit limit(100);
        EXPECT_FALSE(platform::writePng(dir + "/cut.png", picture.data(), 64, 48));
    }
    EXPECT_FALSE(fs::exists(dir + "/cut.png"));
}

TEST(WriteFailures, ScreenshotOnAFullDiskFailsTheRunLikeALostStateFile)
{
    const ScenarioRun run = runScenario("", 3, {"--screenshot", "2:/dev/full"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("cannot write the screenshot /dev/full"), std::string::npos) << run.err;
    EXPECT_EQ(run.states.size(), 3u);  // the run itself goes on to its end
}

}  // namespace
