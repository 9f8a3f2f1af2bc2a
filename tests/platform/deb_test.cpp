// The Debian package: scripts/build-deb builds it, lintian finds no error,
// dpkg installs it, the installed game plays a golden replay to its
// committed final frame, and dpkg --purge leaves none of its files behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shell_run.h"
#include "support/scenario.h"

namespace fs = std::filesystem;
using shell::readText;
using shell::runIn;
using shell::ShellRun;

namespace {

// A path without extension: ".hashes" gives the expected hashes and ".txt" the recorded input.
constexpr const char* Golden = GLOAMHALL_SOURCE_DIR "/tests/golden/menu_options";

// Both stay strings: the tick goes into a command line as it is, and the hash is only compared.
struct FinalCheckpoint {
    std::string tick;       // the replay's last tick
    std::string frameHash;  // and the frame it draws
};

// The last line of the golden hashes: tick, state hash, frame hash.
FinalCheckpoint finalGoldenCheckpoint()
{
    std::istringstream lines(readText(std::string(Golden) + ".hashes"));
    FinalCheckpoint last;
    // Every data line overwrites the one before, so the last one remains. Blank lines and those
    // starting with # are skipped, and a file with no data line leaves both fields empty.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string stateHash;
        if (!line.empty() && line[0] != '#')
            words >> last.tick >> stateHash >> last.frameHash;
    }
    return last;
}

// The package's files (not its folders), from `dpkg-deb -c`, as absolute paths.
std::vector<std::string> packageFiles(const std::string& listing)
{
    std::vector<std::string> files;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // The listing looks like tar's: a regular file's line starts with '-', a folder's with
        // 'd'. Skipping two characters from " ./usr/games/gloamhall" drops the space and the dot
        // and leaves "/usr/games/gloamhall".
        const size_t path = line.find(" ./");
        if (line.rfind('-', 0) == 0 && path != std::string::npos)
            files.push_back(line.substr(path + 2));
    }
    return files;
}

// An exclusive lock on a file, held while the object lives.
struct MachineLock {
    int fd;
    // O_CLOEXEC keeps the descriptor out of the programs the test starts; a child that inherited
    // it could hold the lock after this object is gone. flock then waits until any other holder
    // lets go.
    explicit MachineLock(const char* path) : fd(open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (fd >= 0)
            flock(fd, LOCK_EX);
    }
    ~MachineLock()
    {
        // Closing the only descriptor releases the lock. The file itself stays for the next run.
        if (fd >= 0)
            close(fd);
    }
    // A copy would close the same descriptor a second time.
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;
};

// The package scripts/build-deb made: the build's own (see
// tests/CMakeLists.txt), else one built now under root.
std::string builtPackage(const std::string& root)
{
#ifdef GLOAMHALL_DEBIAN_PACKAGE
    (void)root;
    return GLOAMHALL_DEBIAN_PACKAGE;
#else
    const ShellRun build = runIn(root, "JOBS=8 " + shell::quoted(GLOAMHALL_SOURCE_DIR "/scripts/build-deb") + " build");
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. If no
    // .deb is found the result is empty, and the caller's check for a regular file stops the test.
    EXPECT_EQ(build.exitStatus, 0) << build.err;
    std::string deb;
    for (const fs::directory_entry& entry : fs::directory_iterator(root + "/build"))
        if (entry.path().extension() == ".deb")
            deb = entry.path().string();
    return deb;
#endif
}

TEST(DebianPackage, BuildsInstallsPlaysTheGoldenReplayAndPurgesWithoutATrace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: installs and purges the package with dpkg";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the package holds no sanitized code: the release build's suite checks it";
#endif
    const std::string root = freshDirectory();
    const std::string deb = builtPackage(root);
    ASSERT_TRUE(fs::is_regular_file(deb)) << "no package: " << deb;
    EXPECT_EQ(fs::path(deb).filename().string(), "gloamhall_" GLOAMHALL_PROJECT_VERSION "_amd64.deb");

    // One sh runs both commands, so the redirections land in root and a failure of the first gives
    // the exit status.
    const ShellRun fields =
        runIn(root, "sh -c " + shell::quoted("dpkg-deb -f " + deb + " Depends > depends.txt && dpkg-deb -c " + deb + " > files.txt"));
    ASSERT_EQ(fields.exitStatus, 0) << fields.err;
    const std::string depends = readText(root + "/depends.txt");
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " is not in: " << depends;
    const std::vector<std::string> files = packageFiles(readText(root + "/files.txt"));
    for (const char* wanted :
         {"/usr/games/gloamhall", "/usr/share/games/gloamhall/pic/load.tad", "/usr/share/doc/gloamhall/copyright",
          "/usr/share/doc/gloamhall/CREDITS", "/usr/share/doc/gloamhall/changelog.gz",
          "/usr/share/man/man6/gloamhall.6.gz", "/usr/share/applications/org.gloamhall.gloamhall.desktop",
          "/usr/share/metainfo/org.gloamhall.gloamhall.metainfo.xml",
          "/usr/share/icons/hicolor/32x32/apps/gloamhall.png"})
        EXPECT_NE(std::find(files.begin(), files.end(), wanted), files.end()) << wanted;

    // Only errors fail the test; lintian's warnings do not.
    const ShellRun lintian = runIn(root, "lintian --fail-on error " + shell::quoted(deb));
    EXPECT_EQ(lintian.exitStatus, 0) << lintian.err;

    const FinalCheckpoint golden = finalGoldenCheckpoint();
    // Needed for the comparison at the end to mean anything: a state without a frameHash reads as
    // an empty string there, which would equal an empty expected hash.
    ASSERT_FALSE(golden.frameHash.empty());
    // Other test runs on this machine (other build folders) take turns.
    const MachineLock lock("/tmp/gloamhall-package-test.lock");
    // The status of the pipeline is grep's, so 0 means the package is present. Skipping here
    // protects an installation the test did not make.
    if (runIn("/", "dpkg-query -W -f='${Status}' gloamhall 2>/dev/null | grep -q installed").exitStatus == 0)
        GTEST_SKIP() << "a gloamhall package is installed on this machine already; the test would remove it";
    ASSERT_EQ(runIn(root, "dpkg -i " + shell::quoted(deb)).exitStatus, 0);
    // Runs exactly to the last tick in the golden hashes, so the last state written is the one to
    // compare with the final frame.
    const ShellRun replay = runIn(root, "/usr/games/gloamhall --headless --seed 1 --frame-hash --save save --input " +
                                            shell::quoted(std::string(Golden) + ".txt") + " --ticks " + golden.tick +
                                            " --state states.jsonl");
    // Purged before any result of the replay is checked: an ASSERT that failed first would leave
    // the test with the package still installed.
    const ShellRun purge = runIn(root, "dpkg --purge gloamhall");
    EXPECT_EQ(replay.exitStatus, 0) << replay.err;
    const std::vector<nlohmann::json> states = parseJsonLines(readText(root + "/states.jsonl"));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().value("frameHash", std::string()), golden.frameHash);

    EXPECT_EQ(purge.exitStatus, 0) << purge.err;
    EXPECT_NE(runIn(root, "dpkg-query -W gloamhall").exitStatus, 0) << "dpkg still knows the package";
    // The list was taken from the package itself before installing, so it covers each regular file
    // in it, not just those named above.
    for (const std::string& file : files)
        EXPECT_FALSE(fs::exists(file)) << file << " is left behind";
    // Folders are not in that list, so the package's own two are checked by name.
    for (const char* folder : {"/usr/share/games/gloamhall", "/usr/share/doc/gloamhall"})
        EXPECT_FALSE(fs::exists(folder)) << folder << " is left behind";
}

}  // namespace
