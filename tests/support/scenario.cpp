/*
 * Runs the game as a child process in a fresh directory and collects its exit status, output and
 * JSON states. One-shot runs go through runIn, which puts the standard streams on files, waits for
 * the child and then reads them back. LockstepRun instead keeps the child alive on two pipes, so
 * that a test can answer each state with the next script line. Both build their command with
 * withBinary and reap the child with waitForExit. Once finish or kill has reaped it, pid is -1 and
 * the destructor has only the pipe ends left to close.
 */
#include "support/scenario.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

std::string freshDirectory()
{
    const fs::path root = fs::path(GLOAMHALL_BUILD_DIR) / "test-runs";
    fs::create_directories(root);
    std::string pattern = (root / "run-XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the directory, so pattern holds the real
    // name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a directory under " + root.string());
    return pattern;
}

// Only pic/ is a real directory here; everything beside it is a symlink into the build's data, so
// a test must not write through those links.
std::string dataWithPacks(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& packs)
{
    const fs::path shipped = fs::path(GLOAMHALL_BUILD_DIR) / "data";
    const fs::path data = fs::path(freshDirectory()) / "data";
    fs::create_directories(data / "pic");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "pic")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    const auto replaced = [&packs](const fs::path& name) {
        for (const auto& [packName, bytes] : packs)
            if (name == packName)
                return true;
        return false;
    };
    // A replaced pack must not be linked first: opening the link for writing below would truncate
    // the build's own file.
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "pic"))
        if (!replaced(entry.path().filename()))
            fs::create_symlink(entry.path(), data / "pic" / entry.path().filename());
    // Each temporary stream closes at the end of its statement, so the packs are flushed before
    // the folder is returned.
    for (const auto& [name, bytes] : packs)
        std::ofstream(data / "pic" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return data.string();
}

static void writeText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// A file that cannot be opened gives an empty string rather than an error, so a run that never
// wrote its state file simply has no states.
static std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<nlohmann::json> parseJsonLines(const std::string& text)
{
    std::vector<nlohmann::json> lines;
    std::istringstream stream(text);
    std::string line;
    // Blank lines are skipped, and a last line without a line break still counts.
    while (std::getline(stream, line))
        if (!line.empty())
            lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// argv for posix_spawn; the strings stay owned by text.
static std::vector<char*> argumentVector(std::vector<std::string>& text)
{
    std::vector<char*> argv;
    for (std::string& argument : text)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer. The vector points into
    // text, which must stay unchanged while argv is in use.
    argv.push_back(nullptr);
    return argv;
}

// The game this build made, or the one GLOAMHALL_GAME names (another build
// of the same sources, such as a ThreadSanitizer one), run through the
// program GLOAMHALL_GAME_RUNNER names when that is set (the Windows build
// under wine).
static std::string gameBinary()
{
    const char* other = std::getenv("GLOAMHALL_GAME");
    return other != nullptr && *other != '\0' ? other : GLOAMHALL_BINARY;
}

static std::vector<std::string> withBinary(const std::vector<std::string>& arguments)
{
    std::vector<std::string> text;
    // A runner goes first and so becomes argv[0], the program started, with the game's path as its
    // first argument. posix_spawn does not search PATH, so the runner must be given as a path.
    const char* runner = std::getenv("GLOAMHALL_GAME_RUNNER");
    if (runner != nullptr && *runner != '\0')
        text.push_back(runner);
    text.push_back(gameBinary());
    text.insert(text.end(), arguments.begin(), arguments.end());
    return text;
}

// Gives the exit code of a normal end, and -1 both for a child ended by a signal and for a failed
// wait. A wait interrupted by a signal handler is tried again.
static int waitForExit(int pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the binary with its standard streams on files in dir.
static int spawnGloamhall(const std::vector<std::string>& arguments, const std::string& dir)
{
    std::vector<std::string> argvText = withBinary(arguments);
    std::vector<char*> argv = argumentVector(argvText);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child without O_CREAT, so runIn has to write the stdin file before the spawn.
    // Files rather than pipes let the child write any amount while the parent only waits.
    posix_spawn_file_actions_addopen(&actions, 0, (dir + "/stdin").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno; any failure becomes -1, the
    // same value as a killed run.
    return spawned != 0 ? -1 : waitForExit(pid);
}

static ScenarioRun runIn(const std::string& dir, const std::vector<std::string>& arguments,
                         const std::string& standardInput)
{
    writeText(dir + "/stdin", standardInput);
    ScenarioRun run;
    run.exitStatus = spawnGloamhall(arguments, dir);
    run.out = readText(dir + "/stdout");
    run.err = readText(dir + "/stderr");
    // Clears away the stream files so that a directory the caller keeps holds only the run's own
    // files.
    fs::remove(dir + "/stdin");
    fs::remove(dir + "/stdout");
    fs::remove(dir + "/stderr");
    return run;
}

ScenarioRun runGloamhall(const std::vector<std::string>& arguments, const std::string& standardInput)
{
    const std::string dir = freshDirectory();
    ScenarioRun run = runIn(dir, arguments, standardInput);
    // Only output that starts with a brace is parsed, since ordinary text would make
    // parseJsonLines throw.
    if (!run.out.empty() && run.out[0] == '{')
        run.states = parseJsonLines(run.out);
    fs::remove_all(dir);
    return run;
}

// The options every driven run starts with; extra ones follow and override.
static std::vector<std::string> headlessArguments(const std::string& saveDir, const std::string& input,
                                                  const std::string& state, const std::vector<std::string>& extra)
{
    std::vector<std::string> arguments = {"--headless", "--seed",  "1",   "--data",  GLOAMHALL_BUILD_DIR "/data",
                                          "--save",     saveDir,   "--input", input, "--state", state};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// The run's directory is not removed, because saveDir lies in it and tests may look at the saves
// or start another run on them.
ScenarioRun runScenario(const std::string& script, uint64_t ticks, const std::vector<std::string>& extra)
{
    const std::string dir = freshDirectory();
    const std::string saveDir = dir + "/save";
    writeText(dir + "/input.txt", script);
    // The tick count goes before extra, so a --ticks in extra comes later and overrides it.
    std::vector<std::string> tail = {"--ticks", std::to_string(ticks)};
    tail.insert(tail.end(), extra.begin(), extra.end());
    const std::vector<std::string> arguments =
        headlessArguments(saveDir, dir + "/input.txt", dir + "/state.jsonl", tail);
    ScenarioRun run = runIn(dir, arguments, "");
    run.states = parseJsonLines(readText(dir + "/state.jsonl"));
    run.saveDir = saveDir;
    fs::remove(dir + "/input.txt");
    fs::remove(dir + "/state.jsonl");
    return run;
}

LockstepRun::LockstepRun(const std::vector<std::string>& extra)
{
    std::signal(SIGPIPE, SIG_IGN);  // a run that ended makes send() throw instead
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    if (pipe(input) != 0 || pipe(output) != 0)
        throw std::runtime_error("cannot make the pipes of a lockstep run");
    std::vector<std::string> argvText = withBinary(headlessArguments(saveDir, "-", "-", extra));
    std::vector<char*> argv = argumentVector(argvText);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its script from one pipe and writes its states to the other; its standard
    // error stays the test's own.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // The child must not keep the test's ends. With input[1] still open it would itself be a
    // writer on its own standard input and never see the end of it.
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The test gives up the child's ends for the same reason: while output[1] stayed open here,
    // reading would never reach end of file after the game exits.
    close(input[0]);
    close(output[1]);
    toGame = input[1];
    fromGame = fdopen(output[0], "r");
    if (spawned != 0 || fromGame == nullptr)
        throw std::runtime_error("cannot start " + gameBinary());
    pid = child;
}

LockstepRun::~LockstepRun()
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);  // a test that stopped early
        // Reaps the killed child so that no zombie process stays behind.
        waitForExit(pid);
    }
    if (toGame >= 0)
        close(toGame);
    if (fromGame != nullptr)
        std::fclose(fromGame);
}

void LockstepRun::send(const std::string& scriptLine)
{
    const std::string text = scriptLine + "\n";
    // When the game has exited, the pipe has no reader and write returns -1, which fails this
    // comparison.
    if (write(toGame, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("the lockstep run stopped reading");
}

// Blocks until the game has written a whole line or closed its output, so the game must already
// have the input it needs for that tick.
nlohmann::json LockstepRun::nextState()
{
    std::string line;
    int c = 0;
    while ((c = std::fgetc(fromGame)) != EOF && c != '\n')
        line += static_cast<char>(c);
    // An empty line is treated like the end of the output.
    if (line.empty())
        throw std::runtime_error("the lockstep run ended before the next state");
    return nlohmann::json::parse(line);
}

// The order matters: closing the input lets the game see its end, draining the output keeps it
// from blocking on a full pipe, and only then can the wait return. A second call returns the
// stored status.
int LockstepRun::finish()
{
    if (toGame >= 0) {
        close(toGame);
        toGame = -1;
    }
    while (std::fgetc(fromGame) != EOF) {
    }
    if (pid > 0) {
        exitStatus = waitForExit(pid);
        pid = -1;
    }
    return exitStatus;
}

// exitStatus keeps its -1, and states already in the pipe can still be read with nextState.
void LockstepRun::kill()
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        waitForExit(pid);
        pid = -1;
    }
}
