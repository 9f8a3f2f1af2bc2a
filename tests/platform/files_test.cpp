// Data and save directories, game paths and the atomic save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/scenario.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears environment variables for one test and restores them.
class Environment {
public:
    // Records the value a variable has now, then changes it. A name set twice is recorded twice,
    // which the destructor's order allows for.
    void set(const char* name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name);
        // The old value is copied into a string because the setenv or unsetenv in apply may
        // invalidate the pointer getenv gave. An empty optional records "was not set", which is
        // different from set to "".
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        apply(name, value);
    }
    ~Environment()
    {
        // Undone newest first, so that the oldest value wins. With HOME at A, then set to B and to
        // C, the list holds A, B; going backwards applies B and then A.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            apply(it->first, it->second);
        // The directory options live in the platform layer, not in the environment, so they are
        // cleared separately. Doing it here also covers a test that an ASSERT ends early.
        platform::setDirectoryOptions("", "");
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The first four rows each take away the strongest source still left: the option, GLOAMHALL_SAVE,
// XDG_DATA_HOME, then HOME with .local/share. The last row sets two variables to "" and expects
// the same result as leaving them unset.
TEST(Directories, SaveDirectoryPrecedence)
{
    struct Case {
        const char* option;
        std::optional<std::string> saveVariable, xdg, home;
        const char* want;
    };
    const Case cases[] = {
        {"/opt/s", "/env/s", "/xdg", "/home/h", "/opt/s/system/system.rec"},
        {"", "/env/s", "/xdg", "/home/h", "/env/s/system/system.rec"},
        {"", std::nullopt, "/xdg", "/home/h", "/xdg/gloamhall/system/system.rec"},
        {"", std::nullopt, std::nullopt, "/home/h", "/home/h/.local/share/gloamhall/system/system.rec"},
        {"", "", "", "/home/h", "/home/h/.local/share/gloamhall/system/system.rec"},
    };
    for (const Case& c : cases) {
        // Made inside the loop so that each row's variables are put back before the next row
        // records its own.
        Environment environment;
        environment.set("GLOAMHALL_SAVE", c.saveVariable);
        environment.set("XDG_DATA_HOME", c.xdg);
        environment.set("HOME", c.home);
        platform::setDirectoryOptions("", c.option);
        // Only the text of the path is compared, including the backslash turned into a slash; the
        // test creates none of these folders.
        EXPECT_EQ(platform::saveFilePath("system\\system.rec"), c.want);
    }
}

// Goes down the sources in order: the option over the variable, the variable alone, then the
// built-in candidates when neither is given.
TEST(Directories, DataDirectoryPrecedenceAndTheMissingPicError)
{
    const std::string withPic = freshDirectory();
    fs::create_directories(withPic + "/pic");
    const std::string withoutPic = freshDirectory();
    Environment environment;
    environment.set("GLOAMHALL_DATA", withoutPic);
    // The variable still names the folder without pic, so the success below can only come from the
    // option being preferred.
    platform::setDirectoryOptions(withPic, "");
    std::string error;
    EXPECT_TRUE(platform::resolveDirectories(error)) << error;
    EXPECT_EQ(platform::dataFilePath("pic\\load.tad"), withPic + "/pic/load.tad");
    EXPECT_EQ(platform::dataFilePath("sound\\se\\1.wav"), withPic + "/sound/se/1.wav");

    // With the option empty the variable counts again, and its folder has no pic, so resolving
    // must fail and name that folder.
    platform::setDirectoryOptions("", "");
    EXPECT_FALSE(platform::resolveDirectories(error));
    EXPECT_NE(error.find(withoutPic), std::string::npos) << error;

    environment.set("GLOAMHALL_DATA", std::nullopt);
    const std::vector<std::string> candidates = platform::dataDirectoryCandidates();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], fs::path(GLOAMHALL_BUILD_DIR "/tests/data").lexically_normal().string());
    EXPECT_NE(candidates[1].find("share/gloamhall"), std::string::npos);
}

// The second write is much shorter than the first, 5 bytes over 2048, so a file overwritten in
// place without being cut would show a tail of 'a'.
TEST(SaveFiles, ReplacedWholeInAFolderMadeOnDemandWithNoTemporariesLeft)
{
    // Neither deep nor save exists yet, so the first write has to make them and the system folder
    // below them.
    const std::string save = freshDirectory() + "/deep/save";
    platform::setDirectoryOptions("", save);
    const std::string first(2048, 'a');
    const std::string second = "short";
    ASSERT_TRUE(platform::writeSaveFile("system\\system.rec", reinterpret_cast<const uint8_t*>(first.data()),
                                        first.size()));
    ASSERT_TRUE(platform::writeSaveFile("system\\system.rec", reinterpret_cast<const uint8_t*>(second.data()),
                                        second.size()));
    std::vector<uint8_t> bytes;
    // The limit is above both lengths, so it can't hide a leftover tail by cutting the read short.
    ASSERT_TRUE(platform::readSaveFile("system\\system.rec", 4096, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), second);
    // One entry means just system.rec; a temporary left beside it would make two.
    size_t entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(save + "/system"))
        ++entries;
    EXPECT_EQ(entries, 1u);
    platform::setDirectoryOptions("", "");
}

TEST(SaveFiles, FailedWriteLeavesWhatWasThereAndNoTemporary)
{
    const std::string save = freshDirectory();
    // The inner folder makes system.rec a folder with content, which a rename of a file can't
    // replace.
    fs::create_directories(save + "/system/system.rec/kept");  // a folder where the file should go
    platform::setDirectoryOptions("", save);
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_FALSE(platform::writeSaveFile("system\\system.rec", data, sizeof data));
    EXPECT_TRUE(fs::is_directory(save + "/system/system.rec/kept"));
    size_t entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(save + "/system"))
        ++entries;
    EXPECT_EQ(entries, 1u);

    const std::string blocked = freshDirectory();
    fs::create_directories(blocked);
    // Opened for writing and closed at once, this leaves a plain file of 0 bytes under the name
    // the save folder needs.
    std::FILE* file = std::fopen((blocked + "/system").c_str(), "w");  // a file where the folder should go
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    platform::setDirectoryOptions("", blocked);
    EXPECT_FALSE(platform::writeSaveFile("system\\system.rec", data, sizeof data));
    EXPECT_EQ(fs::file_size(blocked + "/system"), 0u);
    platform::setDirectoryOptions("", "");
}

// A file longer than the limit is cut, not refused: 4 of its 10 bytes come back and the read still
// succeeds. A limit of 100 gives the 10 bytes there are.
TEST(DataFiles, ReadsAtMostTheLimit)
{
    const std::string data = freshDirectory();
    fs::create_directories(data + "/pic");
    std::FILE* file = std::fopen((data + "/pic/x.tad").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("0123456789", file);
    std::fclose(file);
    platform::setDirectoryOptions(data, "");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::readDataFile("pic\\x.tad", 4, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
    // Reads into the vector that still holds 4 bytes; a size of 10 afterwards, not 14, shows the
    // old content is replaced.
    ASSERT_TRUE(platform::readDataFile("pic\\x.tad", 100, bytes));
    EXPECT_EQ(bytes.size(), 10u);
    EXPECT_FALSE(platform::readDataFile("pic\\missing.tad", 100, bytes));
    EXPECT_FALSE(platform::readDataFile("pic", 100, bytes));  // a folder is not a file
    platform::setDirectoryOptions("", "");
}

}  // namespace
