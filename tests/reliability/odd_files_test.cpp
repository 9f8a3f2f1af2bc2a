// Files that exist but are no readable regular file: a settings file the
// game cannot read is never replaced during the run, and a pipe, a folder or
// a device where a pack, a sound or the settings should be is refused at
// once, never waited on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio/channels.h"
#include "audio/sound.h"
#include "audio/sound_fixtures.h"
#include "gfx/image_pack.h"
#include "gfx/sprite.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/records.h"

namespace {

namespace fs = std::filesystem;

size_t countOf(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// Holds the write end of a pipe open for whoever opens its read end with a
// blocking open, so that a reader that waits on the pipe gets an empty read
// instead of hanging the test.
class PipeWriter {
public:
    explicit PipeWriter(const std::string& path) : path(path)
    {
        writer = std::thread([path] {
            const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0)
                close(fd);
        });
    }
    ~PipeWriter()
    {
        // Lets the writer's open return if nobody opened the pipe.
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        if (fd >= 0)
            close(fd);
    }

private:
    std::string path;
    std::thread writer;
};

// A folder, a pipe or a device in the place of a file.
struct OddKind {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // what the warning says of it
};

const OddKind oddKinds[] = {
    {"a folder", [](const fs::path& path) { fs::create_directories(path); }, "not a regular file"},
    {"a named pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
    {"a link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "not a regular file"},
};

class OddFiles : public ::testing::Test {
protected:
    TemporaryFolder folder{"gloamhall-odd-files"};

    OddFiles()
    {
        resetAllRecords();
        platform::setDirectoryOptions(folder.path.string(), folder.path.string());
    }
    ~OddFiles() override
    {
        resetAllRecords();
        platform::setDirectoryOptions("", "");
    }
    fs::path place(const std::string& relative, const OddKind& kind) const
    {
        const fs::path path = folder.path / relative;
        fs::remove_all(path);
        fs::create_directories(path.parent_path());
        kind.make(path);
        return path;
    }
};

TEST_F(OddFiles, PackSoundOrSettingsThatIsNoRegularFileIsRefusedAtOnceByName)
{
    for (const OddKind& kind : oddKinds) {
        const fs::path pack = place("pic/load.tad", kind);
        {
            PipeWriter writer(pack.string());
            SpriteBank bank;
            testing::internal::CaptureStderr();
            loadImagePack("pic\\load.tad", bank);
            const std::string warnings = testing::internal::GetCapturedStderr();
            EXPECT_EQ(countOf(warnings, pack.string() + ": "), 1u) << kind.name << ": " << warnings;
            EXPECT_NE(warnings.find(kind.reason), std::string::npos) << kind.name << ": " << warnings;
        }
        const fs::path wave = place("sound/se/1.wav", kind);
        {
            PipeWriter writer(wave.string());
            std::snprintf(soundFileName, sizeof soundFileName, "sound\\se\\1.wav");
            testing::internal::CaptureStderr();
            EXPECT_EQ(loadSoundIntoSlot(-1), -1) << kind.name;
            const std::string warnings = testing::internal::GetCapturedStderr();
            EXPECT_EQ(countOf(warnings, wave.string() + ": "), 1u) << kind.name << ": " << warnings;
            EXPECT_NE(warnings.find(kind.reason), std::string::npos) << kind.name << ": " << warnings;
        }
        const fs::path settings = place("system/system.rec", kind);
        {
            PipeWriter writer(settings.string());
            testing::internal::CaptureStderr();
            readSettings();
            const std::string warnings = testing::internal::GetCapturedStderr();
            EXPECT_EQ(countOf(warnings, settings.string() + ": "), 1u) << kind.name << ": " << warnings;
            EXPECT_NE(warnings.find(kind.reason), std::string::npos) << kind.name << ": " << warnings;
        }
        resetAllRecords();
    }
}

// Whatever stands in the settings file's place and cannot be read is kept
// as it is: the defaults are played, one warning names the file and the
// reason, and no volume change of the run writes over it.
TEST_F(OddFiles, SettingsFileThatCannotBeReadIsNeverReplacedDuringTheRun)
{
    const fs::path file = folder.path / "system" / "system.rec";
    for (const OddKind& kind : oddKinds) {
        place("system/system.rec", kind);
        const fs::file_type typeBefore = fs::symlink_status(file).type();
        PipeWriter writer(file.string());
        testing::internal::CaptureStderr();
        readSettings();
        for (int change = 0; change < 3; ++change) {
            audioSettings.volume[0] = 10 * change;
            writeSettings();
        }
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(audioSettings.volume[1], 80) << kind.name;
        EXPECT_EQ(countOf(warnings, "system.rec"), 1u) << kind.name << ": " << warnings;
        EXPECT_NE(warnings.find("not replaced"), std::string::npos) << kind.name << ": " << warnings;
        EXPECT_EQ(fs::symlink_status(file).type(), typeBefore) << kind.name;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path / "system"))
            EXPECT_EQ(entry.path(), file) << kind.name;
        resetAllRecords();
    }
}

// A settings file that is there but cannot be opened for want of a free
// descriptor is no missing file either.
TEST_F(OddFiles, SettingsFileUnreadableForWantOfDescriptorsIsKept)
{
    resetAllRecords();
    audioSettings.volume[0] = 33;
    writeSettings();
    const fs::path file = folder.path / "system" / "system.rec";
    const uintmax_t sizeBefore = fs::file_size(file);
    resetAllRecords();
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    testing::internal::CaptureStderr();
    // The lowest free descriptor as the limit: the next open fails.
    const int lowestFree = dup(0);
    close(lowestFree);
    const rlimit none{static_cast<rlim_t>(lowestFree), saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    readSettings();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    audioSettings.volume[0] = 90;
    writeSettings();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(warnings, file.string() + ": "), 1u) << warnings;
    EXPECT_NE(warnings.find(std::strerror(EMFILE)), std::string::npos) << warnings;
    EXPECT_EQ(fs::file_size(file), sizeBefore);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::readSaveFile(SettingsPath, SettingsFileSize, bytes));
    resetAllRecords();
    EXPECT_EQ(decodeSettings(bytes.data(), bytes.size()), "");
    EXPECT_EQ(audioSettings.volume[0], 33);
}

}  // namespace
