/*
 * Checks how the volumes and progress marks turn into the shifted text of the settings file and
 * back, first in memory and then on disk. One helper builds a file image from plain text for the
 * decoder, and the other undoes the shift on what the encoder wrote, so the expected texts can
 * stay readable. The values live in global records, which the fixture resets around each test
 * while pointing the platform's directories at a temporary folder. Writes may also pass through a
 * flusher thread, and their outcomes are reported only when asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/channels.h"
#include "audio/sound_fixtures.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "shell/records.h"

namespace {

// The file image of a plain text, shifted the way the game stores it.
std::vector<uint8_t> storedForm(const std::string& plain, size_t size = SettingsFileSize)
{
    // The zero fill ends the text when it is shorter than the image. Longer text is cut at the
    // given size without a terminator.
    std::vector<uint8_t> image(size, 0);
    for (size_t i = 0; i < plain.size() && i < size; ++i)
        image[i] = static_cast<uint8_t>(plain[i] + SettingsByteOffset);
    return image;
}

// Encodes the global records and undoes the byte shift up to the first zero byte. It also expects
// the rest of the image to be zero, so leftover bytes after the text fail whichever test called
// it.
std::string plainTextOfCurrentSettings()
{
    uint8_t image[SettingsFileSize];
    encodeSettings(image);
    std::string plain;
    size_t end = 0;
    while (end < SettingsFileSize && image[end] != 0)
        plain.push_back(static_cast<char>(image[end++] - SettingsByteOffset));
    for (size_t i = end; i < SettingsFileSize; ++i)
        EXPECT_EQ(image[i], 0) << "byte " << i << " after the text";
    return plain;
}

// Joins the marks in the order the file stores them: 3 for game over, 6 for events and 6 for
// chapters, 15 in all.
std::vector<int> allMarks()
{
    std::vector<int> marks(std::begin(progressMarks.gameOverMarks), std::end(progressMarks.gameOverMarks));
    marks.insert(marks.end(), std::begin(progressMarks.eventMarks), std::end(progressMarks.eventMarks));
    marks.insert(marks.end(), std::begin(progressMarks.chapterMarks), std::end(progressMarks.chapterMarks));
    return marks;
}

class Settings : public ::testing::Test {
protected:
    TemporaryFolder folder{"gloamhall-settings"};

    void SetUp() override
    {
        resetAllRecords();
        platform::setDirectoryOptions(folder.path.string(), folder.path.string());
    }
    void TearDown() override
    {
        // The records are global, so without this reset a test's values would leak into whatever
        // runs next in the same program.
        resetAllRecords();
        platform::setDirectoryOptions("", "");
    }
    std::filesystem::path settingsFile() const { return folder.path / "system" / "system.rec"; }
};

}  // namespace

TEST_F(Settings, PlainTextOfTheDefaultsAndOfTheExample)
{
    EXPECT_EQ(plainTextOfCurrentSettings(), "80 80 80 f0 q0 q0 q0 q0 q0 q0 q0 q0 q0 q0 q0 q0 q0 q0 qf");
    // Three volumes of "80 " take 9 characters, the 15 marks with their letter and space take 45,
    // and the closing "qf" takes 2, which makes 56.
    EXPECT_EQ(plainTextOfCurrentSettings().size(), 56u);

    audioSettings.volume[1] = 60;
    audioSettings.volume[2] = 100;
    // Game over mark 1 is the second mark in the text, event mark 0 the fourth and chapter mark 0
    // the tenth, so the three ones show where each group begins.
    progressMarks.gameOverMarks[1] = 1;
    progressMarks.eventMarks[0] = 1;
    progressMarks.chapterMarks[0] = 1;
    EXPECT_EQ(plainTextOfCurrentSettings(), "80 60 100 f0 q1 q0 q1 q0 q0 q0 q0 q0 q1 q0 q0 q0 q0 q0 qf");
}

TEST_F(Settings, WrittenFileReadsBackTheSameValues)
{
    const int32_t volumes[3] = {0, 100, 250};  // 250 as a hand-edited file may hold
    std::copy(std::begin(volumes), std::end(volumes), audioSettings.volume);
    for (int i = 0; i < 6; ++i) {
        // The steps of 51 run from 0 to 255 and the chapter marks from 255 down to 250, so the
        // upper half of a byte's range must survive the trip as well.
        progressMarks.eventMarks[i] = static_cast<uint8_t>(i * 51);
        progressMarks.chapterMarks[i] = static_cast<uint8_t>(255 - i);
    }
    progressMarks.gameOverMarks[2] = 9;
    const std::vector<int> marks = allMarks();
    writeSettings();
    ASSERT_EQ(std::filesystem::file_size(settingsFile()), SettingsFileSize);

    // After this reset the old values can come back only from the file.
    resetAllRecords();
    readSettings();
    EXPECT_EQ(std::vector<int>(audioSettings.volume, audioSettings.volume + 3),
              std::vector<int>(volumes, volumes + 3));
    EXPECT_EQ(allMarks(), marks);
}

TEST_F(Settings, ParsingStopsAtTheFirstMismatch)
{
    // Volumes and marks are read separately: a bad volume ends the volumes, but the marks still
    // start at the "f". In the third case "x" leaves two volumes at 80, yet 300 is stored as 300 -
    // 256 = 44 and -2 as 254. The marks end where a number or the "q" between them is missing, and
    // those not reached keep their old value.
    const struct {
        const char* plain;
        std::vector<int> volumes;
        std::vector<int> marks;  // the marks start at 7
    } cases[] = {
        {"1 q1 q2 q3 q4 q5 q6 q7 q8 q9 q10 q", {1, 80, 80}, std::vector<int>(15, 7)},  // no f: all volumes
        {"50 60 70 f1 q2 q3 q4 q5 q6 q7 q8 q9 q10 qzz 11 q12 q", {50, 60, 70}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 7, 7, 7, 7, 7}},
        {"5 x f300 q -2 q 3q4 qf9 q", {5, 80, 80}, {44, 254, 3, 4, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"  -3\n42 +9 f1 2 q", {-3, 42, 9}, {1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"4294967396 1 1 f", {100, 1, 1}, std::vector<int>(15, 7)},  // past 32 bits: the low 32 bits
    };
    for (const auto& c : cases) {
        resetAllRecords();
        // The marks are filled with 7 because their reset value is 0, which could not be told from
        // a mark that was read as 0.
        std::fill(std::begin(progressMarks.eventMarks), std::end(progressMarks.eventMarks), 7);
        std::fill(std::begin(progressMarks.gameOverMarks), std::end(progressMarks.gameOverMarks), 7);
        std::fill(std::begin(progressMarks.chapterMarks), std::end(progressMarks.chapterMarks), 7);
        std::vector<uint8_t> image = storedForm(c.plain);
        decodeSettings(image.data(), image.size());
        EXPECT_EQ(std::vector<int>(audioSettings.volume, audioSettings.volume + 3), c.volumes) << c.plain;
        EXPECT_EQ(allMarks(), c.marks) << c.plain;
    }
}

TEST_F(Settings, MissingOrOverlongFiles)
{
    readSettings();  // no file: the defaults stay
    EXPECT_EQ(std::vector<int>(audioSettings.volume, audioSettings.volume + 3), (std::vector<int>{80, 80, 80}));
    EXPECT_EQ(allMarks(), std::vector<int>(15, 0));

    // Text running past byte 2048: what lies beyond is never read.
    std::string plain = "11 22";
    // The padding is spaces, which the number parser skips, so a reader that went past the limit
    // would pick up 33 as the third volume.
    plain.resize(SettingsFileSize, ' ');
    plain += "33 f";
    folder.write("system/system.rec", storedForm(plain, plain.size()));
    readSettings();
    EXPECT_EQ(std::vector<int>(audioSettings.volume, audioSettings.volume + 3), (std::vector<int>{11, 22, 80}));
}

// Flushed on the caller's thread and on the save flusher's, where the warning comes
// once the outcomes are taken after the writes.
TEST_F(Settings, FailingWritesWarnOnceAndKeepTheGameGoing)
{
    for (const bool flusherThread : {false, true}) {
        resetAllRecords();
        // A file where the system folder should be: the folder cannot be made.
        std::ofstream(folder.path / "blocked") << "x";
        // Only the second directory changes, and it is the one that the settings are written
        // under.
        platform::setDirectoryOptions(folder.path.string(), (folder.path / "blocked").string());
        if (flusherThread)
            platform::startSaveFlusher();
        testing::internal::CaptureStderr();
        for (int write = 0; write < 5; ++write)
            writeSettings();
        // Stopping the flusher comes before the report so that the five writes are finished and
        // their outcomes can be collected.
        platform::stopSaveFlusher();
        reportSettingsWrites();
        std::string warnings = testing::internal::GetCapturedStderr();
        const std::string message = "blocked/system/system.rec: the settings could not be saved";
        EXPECT_NE(warnings.find(message), std::string::npos) << flusherThread << warnings;
        // Equal first and last positions mean a single occurrence. The check above is needed too,
        // since two failed searches would also compare equal.
        EXPECT_EQ(warnings.find(message), warnings.rfind(message)) << flusherThread << warnings;

        platform::setDirectoryOptions(folder.path.string(), folder.path.string());
        if (flusherThread)
            platform::startSaveFlusher();
        writeSettings();
        platform::stopSaveFlusher();
        reportSettingsWrites();
        EXPECT_EQ(std::filesystem::file_size(settingsFile()), SettingsFileSize) << flusherThread;
        // Without this, the file from the first pass could satisfy the size check of the second.
        std::filesystem::remove(settingsFile());
    }
}
