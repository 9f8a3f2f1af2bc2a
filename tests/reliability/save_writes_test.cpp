// How the settings file is replaced: two games writing into one save folder
// at once never leave anything but a whole file written by one of them,
// stray temporaries of a killed game are cleared, and a system.rec that is a
// link keeps being the link while its target gets the new settings; with the
// save flusher's thread each write is in place before the call returns.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "audio/sound_fixtures.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/records.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> settingsImage(int32_t musicVolume)
{
    resetAllRecords();
    audioSettings.volume[0] = musicVolume;
    std::vector<uint8_t> image(SettingsFileSize);
    encodeSettings(image.data());
    resetAllRecords();
    return image;
}

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveWrites : public ::testing::Test {
protected:
    TemporaryFolder folder{"gloamhall-save-writes"};
    fs::path systemFolder = folder.path / "system";
    fs::path file = systemFolder / "system.rec";

    SaveWrites()
    {
        resetAllRecords();
        platform::setDirectoryOptions(folder.path.string(), folder.path.string());
        fs::create_directories(systemFolder);
    }
    ~SaveWrites() override
    {
        resetAllRecords();
        platform::setDirectoryOptions("", "");
    }
};

// Two processes write their own settings as fast as they can while this one
// reads the file over and over: every read is one of the two whole files.
TEST_F(SaveWrites, TwoGamesWritingAtOnceLeaveOnlyWholeFilesOfOneOfThem)
{
    const std::vector<uint8_t> images[2] = {settingsImage(11), settingsImage(99)};
    ASSERT_TRUE(platform::writeSaveFile(SettingsPath, images[0].data(), images[0].size()));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < 1000; ++i)
                if (!platform::writeSaveFile(SettingsPath, images[w].data(), images[w].size()))
                    _exit(1);
            _exit(0);
        }
    }
    int reads = 0, wrong = 0;
    std::vector<uint8_t> lastWrong;
    int statuses[2] = {};
    bool ended[2] = {};
    for (; !ended[0] || !ended[1]; ++reads) {
        for (int w = 0; w < 2; ++w)
            ended[w] = ended[w] || waitpid(writers[w], &statuses[w], WNOHANG) == writers[w];
        const std::vector<uint8_t> bytes = readBytes(file);
        if (bytes != images[0] && bytes != images[1]) {
            ++wrong;
            lastWrong = bytes;
        }
    }
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer reported a failed write";
    EXPECT_EQ(wrong, 0) << "of " << reads << " reads; the last wrong one held " << lastWrong.size() << " bytes";
    EXPECT_EQ(entriesOf(systemFolder), std::vector<std::string>{"system.rec"});
}

// Temporaries left by a game killed while writing go with the next write;
// one still held by a live writer stays.
TEST_F(SaveWrites, StrayTemporariesOfKilledWritersAreClearedButNotThoseInUse)
{
    for (const char* stray : {"system.rec.tmp", "system.rec.tmp-Ab3dEf"})
        std::ofstream(systemFolder / stray) << "half";
    const fs::path held = systemFolder / "system.rec.tmp-Zz9yXx";
    std::ofstream(held) << "being written";
    const int heldFd = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(heldFd, 0);
    ASSERT_EQ(flock(heldFd, LOCK_EX), 0);
    const std::vector<uint8_t> image = settingsImage(42);
    ASSERT_TRUE(platform::writeSaveFile(SettingsPath, image.data(), image.size()));
    EXPECT_EQ(entriesOf(systemFolder), (std::vector<std::string>{"system.rec", "system.rec.tmp-Zz9yXx"}));
    close(heldFd);
    EXPECT_EQ(readBytes(file), image);
}

// The link stays a link; the file it points to, in its own folder, is
// replaced whole, and no temporary is left in either folder.
TEST_F(SaveWrites, LinkedSettingsFileIsWrittenThroughToItsTarget)
{
    const fs::path elsewhere = folder.path / "synced";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "gloamhall.rec";
    const std::vector<uint8_t> old = settingsImage(5);
    std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), old.size());
    fs::create_symlink("../synced/gloamhall.rec", file);
    readSettings();
    EXPECT_EQ(audioSettings.volume[0], 5);
    audioSettings.volume[0] = 77;
    testing::internal::CaptureStderr();
    writeSettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../synced/gloamhall.rec");
    EXPECT_EQ(readBytes(target), settingsImage(77));
    EXPECT_EQ(entriesOf(systemFolder), std::vector<std::string>{"system.rec"});
    EXPECT_EQ(entriesOf(elsewhere), std::vector<std::string>{"gloamhall.rec"});
}

// A link to nothing is not followed to make a file somewhere: it stays,
// and the write is refused with one warning.
TEST_F(SaveWrites, DanglingLinkIsKeptAndTheWriteRefusedWithAWarning)
{
    fs::create_symlink("../nowhere/gloamhall.rec", file);
    testing::internal::CaptureStderr();
    for (int32_t volume : {10, 20, 30}) {
        audioSettings.volume[0] = volume;
        writeSettings();
    }
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(folder.path / "nowhere"));
    EXPECT_NE(warnings.find(file.string() + ": the settings could not be saved"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("link"), std::string::npos) << warnings;
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
}

size_t openDescriptors()
{
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// With the flusher running, as in the window: each write is in place when
// the call returns, before its flush; the flushes, however many writes came
// while one waited, end in outcomes of written files and leave neither a
// temporary nor an open file behind.
TEST_F(SaveWrites, WithTheFlusherEachWriteIsInPlaceOnReturnAndFlushedAfter)
{
    const size_t openBefore = openDescriptors();
    platform::startSaveFlusher();
    for (int32_t volume = 0; volume <= 100; ++volume) {
        const std::vector<uint8_t> image = settingsImage(volume);
        platform::replaceSaveFile(SettingsPath, image.data(), image.size());
        ASSERT_EQ(readBytes(file), image) << "volume " << volume;
    }
    platform::stopSaveFlusher();
    EXPECT_EQ(openDescriptors(), openBefore);
    int flushes = 0;
    for (platform::SaveWriteOutcome outcome; platform::takeSaveWriteOutcome(SettingsPath, outcome); ++flushes)
        EXPECT_TRUE(outcome.written && outcome.replaced) << outcome.failure.reason;
    EXPECT_GE(flushes, 1);
    EXPECT_LE(flushes, 101);
    EXPECT_EQ(readBytes(file), settingsImage(100));
    EXPECT_EQ(entriesOf(systemFolder), std::vector<std::string>{"system.rec"});
}

}  // namespace
