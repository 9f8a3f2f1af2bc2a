// The installed game: `cmake --install` into a temporary prefix, then the
// installed binary played from another working directory, finding its data
// through its own location; and the data search of a bare binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/shell_run.h"
#include "support/scenario.h"

namespace fs = std::filesystem;
using shell::quoted;
using shell::readText;
using shell::runIn;
using shell::ShellRun;

namespace {

// The sizes the build drew its icon in (data/icon/gloamhall-N.png).
std::set<std::string> builtIconSizes()
{
    std::set<std::string> sizes;
    for (const fs::directory_entry& entry : fs::directory_iterator(GLOAMHALL_BUILD_DIR "/data/icon")) {
        const std::string name = entry.path().stem().string();  // gloamhall-N
        if (name.rfind("gloamhall-", 0) == 0)
            sizes.insert(name.substr(10));
    }
    return sizes;
}

// Idles through the logo, the loading and the title, starts a game and
// walks right for a while.
constexpr const char* PlayScript = "300\n1 RETURN\n40\n1 RETURN\n100\n200 RIGHT\n";
constexpr int PlayTicks = 700;

std::string lastFrameHash(const std::string& statesPath)
{
    const std::vector<nlohmann::json> states = parseJsonLines(readText(statesPath));
    return states.empty() ? std::string() : states.back().value("frameHash", std::string());
}

TEST(Install, InstalledGamePlaysFromAnyFolderAndItsDesktopFilesValidate)
{
    const std::string root = freshDirectory();
    const std::string prefix = root + "/prefix";
    const ShellRun install =
        runIn(root, "cmake --install " + quoted(GLOAMHALL_BUILD_DIR) + " --prefix " + quoted(prefix));
    ASSERT_EQ(install.exitStatus, 0) << install.err;

    const std::string share = prefix + "/share";
    for (const std::string& file :
         {prefix + "/bin/gloamhall", share + "/gloamhall/pic/load.tad", share + "/gloamhall/icon/gloamhall-32.png",
          share + "/applications/org.gloamhall.gloamhall.desktop",
          share + "/metainfo/org.gloamhall.gloamhall.metainfo.xml", share + "/man/man6/gloamhall.6"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    const std::set<std::string> sizes = builtIconSizes();
    EXPECT_GE(sizes.size(), 3u);
    for (const std::string& size : sizes)
        EXPECT_TRUE(fs::is_regular_file(share + "/icons/hicolor/" + size + "x" + size + "/apps/gloamhall.png"))
            << size;

    // Played from an unrelated folder it draws exactly what the build tree's
    // game draws on its own data.
    const std::string elsewhere = root + "/elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere + "/play.txt") << PlayScript;
    const std::string common = " --headless --seed 1 --frame-hash --ticks " + std::to_string(PlayTicks) +
                               " --input play.txt --save save";
    const ShellRun installed = runIn(elsewhere, quoted(prefix + "/bin/gloamhall") + common + " --state installed.jsonl");
    ASSERT_EQ(installed.exitStatus, 0) << installed.err;
    const ShellRun built = runIn(elsewhere, quoted(GLOAMHALL_BINARY) + common + " --state built.jsonl --data " +
                                                quoted(GLOAMHALL_BUILD_DIR "/data"));
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    const std::vector<nlohmann::json> states = parseJsonLines(readText(elsewhere + "/installed.jsonl"));
    ASSERT_EQ(states.size(), size_t(PlayTicks));
    EXPECT_EQ(states.back()["currentScene"], 2);
    EXPECT_EQ(lastFrameHash(elsewhere + "/installed.jsonl"), lastFrameHash(elsewhere + "/built.jsonl"));

    const ShellRun desktop =
        runIn(root, "desktop-file-validate " + quoted(share + "/applications/org.gloamhall.gloamhall.desktop"));
    EXPECT_EQ(desktop.exitStatus, 0) << desktop.err;
    const ShellRun metainfo = runIn(
        root, "appstreamcli validate --no-net " + quoted(share + "/metainfo/org.gloamhall.gloamhall.metainfo.xml"));
    EXPECT_EQ(metainfo.exitStatus, 0) << metainfo.err;
}

// A copy of the binary in <root>/bin looks in <root>/bin/data, then in
// <root>/share/gloamhall.
TEST(Install, DataIsSearchedBesideTheBinaryThenInTheShareFolderAboveIt)
{
    const std::string root = freshDirectory();
    fs::create_directories(root + "/bin");
    fs::copy_file(GLOAMHALL_BINARY, root + "/bin/gloamhall");
    const std::string game = quoted(root + "/bin/gloamhall") + " --headless --ticks 3 --save save";

    const ShellRun none = runIn(root, game);
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_NE(none.err.find(root + "/bin/data"), std::string::npos) << none.err;
    EXPECT_NE(none.err.find(root + "/share/gloamhall"), std::string::npos) << none.err;

    // An empty pic/ is found, and every pack then names the file it missed.
    fs::create_directories(root + "/share/gloamhall/pic");
    const ShellRun share = runIn(root, game);
    EXPECT_EQ(share.exitStatus, 0) << share.err;
    EXPECT_NE(share.err.find(root + "/share/gloamhall/pic/logo.tad"), std::string::npos) << share.err;

    fs::create_directories(root + "/bin/data/pic");
    const ShellRun beside = runIn(root, game);
    EXPECT_EQ(beside.exitStatus, 0) << beside.err;
    EXPECT_NE(beside.err.find(root + "/bin/data/pic/logo.tad"), std::string::npos) << beside.err;
    EXPECT_EQ(beside.err.find(root + "/share/gloamhall/pic"), std::string::npos) << beside.err;
}

}  // namespace
