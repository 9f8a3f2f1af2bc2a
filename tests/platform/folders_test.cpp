// Where F12 screenshots go, and making that folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "support/scenario.h"

namespace fs = std::filesystem;

namespace {

// XDG_PICTURES_DIR for one case, put back afterwards.
struct PicturesVariable {
    // Stays empty when the variable was not set, so the destructor removes it instead of setting
    // it to "".
    std::optional<std::string> saved;
    explicit PicturesVariable(const std::optional<std::string>& value)
    {
        // The old value is copied before apply changes the variable, which may invalidate getenv's
        // pointer.
        if (const char* old = std::getenv("XDG_PICTURES_DIR"))
            saved = old;
        apply(value);
    }
    ~PicturesVariable() { apply(saved); }
    static void apply(const std::optional<std::string>& value)
    {
        if (value)
            setenv("XDG_PICTURES_DIR", value->c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }
};

// Only an absolute pictures path gets a gloamhall folder added; unset, empty and relative values
// all give the save folder itself.
TEST(Screenshots, GoUnderThePicturesFolderElseIntoTheSaveFolder)
{
    struct Case {
        std::optional<std::string> pictures;
        const char* folder;
    };
    const Case cases[] = {
        {"/home/h/Pictures", "/home/h/Pictures/gloamhall"},
        {std::nullopt, "/saves/here"},
        {"", "/saves/here"},
        {"Pictures", "/saves/here"},  // a relative value is not a place
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the original variable.
        PicturesVariable variable(c.pictures);
        platform::setDirectoryOptions("", "/saves/here");
        EXPECT_EQ(platform::screenshotFolder(), c.folder) << c.pictures.value_or("(unset)");
    }
    platform::setDirectoryOptions("", "");
}

TEST(Screenshots, TheirFolderIsMadeWithItsParentsButNotThroughAFile)
{
    const std::string root = freshDirectory();
    // Both levels below root are missing, so one call has to make the two.
    EXPECT_TRUE(platform::createFolders(root + "/Pictures/gloamhall"));
    EXPECT_TRUE(fs::is_directory(root + "/Pictures/gloamhall"));
    EXPECT_TRUE(platform::createFolders(root + "/Pictures/gloamhall"));  // already there
    // The unnamed stream is closed at the end of this statement, so the file is in place for the
    // two refusals below.
    std::ofstream(root + "/plain") << "a file";
    EXPECT_FALSE(platform::createFolders(root + "/plain"));
    EXPECT_FALSE(platform::createFolders(root + "/plain/below"));
}

}  // namespace
