// The settings file survives the game being killed at any moment while the
// music slider is dragged (it is written on every tick of the drag), and a
// save folder that cannot be written keeps the game running with one warning.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/channels.h"
#include "settings/settings.h"
#include "shell/records.h"
#include "support/scenario.h"
#include "support/settings_image.h"

namespace {

namespace fs = std::filesystem;

// Every kill boots the game through its opening first, which takes the
// sanitizer build five times as long; the property under test is the same
// file-system sequence in both builds. The kills are shared by parts that
// run side by side, each with its own folder and its own random delays.
#ifdef __SANITIZE_ADDRESS__
constexpr int KillsInThisBuild = 40;
#else
constexpr int KillsInThisBuild = 200;
#endif
constexpr int KillParts = 4;

// The cursor's x over the music knob at a volume.
int knobCursorX(int32_t volume) { return 275 + volume * 405 / 100; }

// Boot, the title, the opening read by clicks, the options page by the menu
// icon, the music knob taken where the saved volume put it and then dragged
// over the whole track, back and forth, for dragSweeps sweeps.
std::string dragScript(int32_t savedMusicVolume, int dragSweeps)
{
    std::string script = "150\n1 RETURN\n20\n1 RETURN\n20\n";
    for (int line = 0; line < 330; ++line)
        script += "1 @400,300 LMB\n1\n";
    script += "1 @920,37 LMB\n14\n1 @" + std::to_string(knobCursorX(savedMusicVolume)) + ",163 LMB\n";
    for (int sweep = 0; sweep < dragSweeps; ++sweep)
        for (int step = 0; step <= 100; ++step) {
            const int x = knobCursorX(sweep % 2 == 0 ? 100 - step : step);
            script += "1 @" + std::to_string(x) + ",163 LMB\n";
        }
    return script + "1\n";
}

struct Child {
    pid_t pid = -1;
    int errRead = -1;  // the read end of its standard error (a pipe: no file size limit applies)
};

// How the child differs from a plain run.
struct ChildLimits {
    std::string readOnlyFolder;  // mounted read-only for the child when run as root (whom modes do not stop)
    rlim_t fileSizeLimit = 0;    // 0: none; else writes past it fail as on a full disk
};

// In a mount namespace of its own, binds the folder onto itself read-only,
// so root's writes there fail as anyone else's would.
bool mountReadOnly(const std::string& folder)
{
    const char* path = folder.c_str();
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

Child startGame(const std::string& dir, const std::string& scriptPath, uint64_t ticks, const ChildLimits& limits)
{
    Child child;
    int errPipe[2];
    if (pipe(errPipe) != 0)
        return child;
    std::vector<std::string> args = {GLOAMHALL_BINARY, "--headless", "--seed", "1", "--data", dir + "/data",
                                     "--save", dir + "/save", "--input", scriptPath, "--ticks", std::to_string(ticks)};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    child.pid = fork();
    if (child.pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        if (limits.fileSizeLimit > 0) {
            const rlimit limit{limits.fileSizeLimit, limits.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (!limits.readOnlyFolder.empty() && geteuid() == 0 && !mountReadOnly(limits.readOnlyFolder))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(errPipe[1]);
    child.errRead = errPipe[0];
    return child;
}

// Reads its standard error to the end, then returns its exit status, or
// -signal when it was killed.
int waitFor(const Child& child, std::string& err)
{
    char buffer[4096];
    for (ssize_t got; (got = read(child.errRead, buffer, sizeof buffer)) != 0;)
        if (got > 0)
            err.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    close(child.errRead);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ino_t inodeOf(const fs::path& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A folder with an empty data folder: every pack and sound is missing, the
// game warns and runs on, and the options need no picture.
std::string prepareRun()
{
    const std::string dir = freshDirectory();
    fs::create_directories(dir + "/data/pic");
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    return dir;
}

// What the file must be: whole, the music anywhere on the track, the other
// volumes and the marks as the run set them, and byte for byte what the
// writer makes of those values.
// Returns the music volume it holds.
int32_t expectWrittenSettings(const fs::path& file, int run)
{
    const std::vector<uint8_t> bytes = readBytes(file);
    if (bytes.size() != SettingsFileSize) {
        ADD_FAILURE() << "a file of " << bytes.size() << " bytes after kill " << run;
        return 80;
    }
    resetAllRecords();
    EXPECT_EQ(decodeSettings(bytes.data(), bytes.size()), "") << "after kill " << run;
    EXPECT_GE(audioSettings.volume[0], 0) << "after kill " << run;
    EXPECT_LE(audioSettings.volume[0], 100) << "after kill " << run;
    EXPECT_EQ(audioSettings.volume[1], 80) << "after kill " << run;
    EXPECT_EQ(audioSettings.volume[2], 80) << "after kill " << run;
    EXPECT_EQ(progressMarks.eventMarks[0], 1) << "after kill " << run;
    EXPECT_EQ(progressMarks.chapterMarks[0], 1) << "after kill " << run;
    uint8_t rewritten[SettingsFileSize];
    encodeSettings(rewritten);
    EXPECT_EQ(std::vector<uint8_t>(rewritten, rewritten + SettingsFileSize), bytes) << "after kill " << run;
    const int32_t music = audioSettings.volume[0];
    resetAllRecords();
    return music;
}

class SettingsCrashKills : public testing::TestWithParam<int> {};

TEST_P(SettingsCrashKills, KilledWhileTheMusicSliderIsDraggedTheFileIsAlwaysOneThatWasWritten)
{
    constexpr int Kills = KillsInThisBuild / KillParts;
    const std::string dir = prepareRun();
    const fs::path folder = dir + "/save/system";
    const fs::path file = folder / "system.rec";
    int32_t savedMusicVolume = 80;
    std::mt19937 random(20261218 + GetParam());
    std::uniform_int_distribution<int> delayMicroseconds(0, 25000);
    for (int run = 0; run < Kills; ++run) {
        std::ofstream(dir + "/input.txt") << dragScript(savedMusicVolume, 400);
        const ino_t before = inodeOf(file);
        const Child child = startGame(dir, dir + "/input.txt", 1000000, ChildLimits{});
        ASSERT_GT(child.pid, 0);
        // The drag has begun once a write has replaced the file.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (inodeOf(file) == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "run " << run << " never wrote the settings";
        kill(child.pid, SIGKILL);
        std::string err;
        ASSERT_EQ(waitFor(child, err), -SIGKILL) << "run " << run << " ended by itself:\n" << err;
        savedMusicVolume = expectWrittenSettings(file, run);
        // A kill leaves at most the one temporary of the write it cut short;
        // the next run's first write clears it.
        int temporaries = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            temporaries += name.starts_with("system.rec.tmp-") ? 1 : 0;
            EXPECT_TRUE(name == "system.rec" || name.starts_with("system.rec.tmp-"))
                << "stray file " << entry.path() << " after kill " << run;
        }
        EXPECT_LE(temporaries, 1) << "after kill " << run;
        if (HasFailure())
            break;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Parts, SettingsCrashKills, testing::Range(0, KillParts));

// A run that ends on a tick of the drag, whose write is still under way
// when the ticks stop, leaves the volume of that last tick saved.
TEST(SettingsCrash, RunEndingWhileTheMusicIsDraggedKeepsTheLastVolume)
{
    const std::string dir = prepareRun();
    const std::string script = dragScript(80, 1);
    std::ofstream(dir + "/input.txt") << script;
    uint64_t ticks = 0;
    for (size_t line = 0; line < script.size(); line = script.find('\n', line) + 1)
        ticks += std::stoul(script.substr(line));
    // The last tick lets go of the button; the one before drags to 0.
    const Child child = startGame(dir, dir + "/input.txt", ticks - 1, ChildLimits{});
    ASSERT_GT(child.pid, 0);
    std::string err;
    ASSERT_EQ(waitFor(child, err), 0) << err;
    EXPECT_EQ(expectWrittenSettings(dir + "/save/system/system.rec", 0), 0) << err;
    fs::remove_all(dir);
}

// Driven in lockstep, as a harness reads the file after each state line: on
// every tick of a music drag, and on its release, the file already holds
// what the line shows (from a fresh save folder, where the first drag tick
// makes the file); and a kill right after the release's line keeps it.
TEST(SettingsCrash, LockstepDragHasEachTicksVolumeOnDiskWhenItsLineIsOutAndAKillKeepsTheRelease)
{
    LockstepRun run({"--ticks", "100000"});
    const fs::path file = fs::path(run.saveDirectory()) / "system" / "system.rec";
    const std::string script = dragScript(80, 1);
    int dragTicks = 0;
    nlohmann::json state;
    for (size_t line = 0; line < script.size(); line = script.find('\n', line) + 1) {
        run.send(script.substr(line, script.find('\n', line) - line));
        for (unsigned long tick = std::stoul(script.substr(line)); tick > 0; --tick) {
            const int before = state.is_null() ? 0 : int(state["optionsScreen"]["dragState"][0]);
            state = run.nextState();
            const int now = state["optionsScreen"]["dragState"][0];
            if (now != 1 && before != 1)
                continue;
            ++dragTicks;
            ASSERT_EQ(readBytes(file), settingsFileOfState(state))
                << "tick " << state["tick"] << " (music " << state["audioSettings"]["volume"][0] << ", drag " << now
                << ")";
        }
    }
    // The press, 101 steps and the release, which lets go at volume 0.
    EXPECT_EQ(dragTicks, 103);
    EXPECT_EQ(state["optionsScreen"]["dragState"][0], 2);
    EXPECT_EQ(state["audioSettings"]["volume"][0], 0);
    run.kill();
    EXPECT_EQ(readBytes(file), settingsFileOfState(state));
    fs::remove_all(run.saveDirectory());
}

// The old file stays as it was, the game plays its whole run, and standard
// error holds one warning about the settings however many writes failed.
void expectOneWarningAndTheOldFileKept(bool readOnlyFolder, rlim_t fileSizeLimit, const std::string& what)
{
    const std::string dir = prepareRun();
    std::ofstream(dir + "/input.txt") << dragScript(33, 2);
    const fs::path folder = dir + "/save/system";
    fs::create_directories(folder);
    resetAllRecords();
    audioSettings.volume[0] = 33;
    std::vector<uint8_t> old(SettingsFileSize);
    encodeSettings(old.data());
    resetAllRecords();
    std::ofstream(folder / "system.rec", std::ios::binary).write(reinterpret_cast<const char*>(old.data()), old.size());
    ChildLimits limits;
    limits.fileSizeLimit = fileSizeLimit;
    if (readOnlyFolder) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        limits.readOnlyFolder = folder.string();
    }
    const Child child = startGame(dir, dir + "/input.txt", 1200, limits);
    ASSERT_GT(child.pid, 0);
    std::string err;
    const int status = waitFor(child, err);
    EXPECT_EQ(status, 0) << what << ":\n" << err;
    size_t warnings = 0;
    for (size_t at = err.find("system.rec"); at != std::string::npos; at = err.find("system.rec", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << what << ":\n" << err;
    EXPECT_NE(err.find("the settings could not be saved"), std::string::npos) << what << ":\n" << err;
    EXPECT_EQ(readBytes(folder / "system.rec"), old) << what;
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(dir);
}

TEST(SettingsCrash, ReadOnlySaveFolderKeepsTheGameRunningWithOneWarning)
{
    expectOneWarningAndTheOldFileKept(true, 0, "read-only folder");
}

TEST(SettingsCrash, FullDiskKeepsTheGameRunningWithOneWarning)
{
    expectOneWarningAndTheOldFileKept(false, 1000, "writes failing past 1000 bytes");
}

}  // namespace
