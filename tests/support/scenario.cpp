#include "support/scenario.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a directory under " + root.string());
    return pattern;
}

static void writeText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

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
    while (std::getline(stream, line))
        if (!line.empty())
            lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Runs the binary with its standard streams on files in dir.
static int spawnGloamhall(const std::vector<std::string>& arguments, const std::string& dir)
{
    std::vector<std::string> argvText = {GLOAMHALL_BINARY};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argvText)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (dir + "/stdin").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static ScenarioRun runIn(const std::string& dir, const std::vector<std::string>& arguments,
                         const std::string& standardInput)
{
    writeText(dir + "/stdin", standardInput);
    ScenarioRun run;
    run.exitStatus = spawnGloamhall(arguments, dir);
    run.out = readText(dir + "/stdout");
    run.err = readText(dir + "/stderr");
    fs::remove(dir + "/stdin");
    fs::remove(dir + "/stdout");
    fs::remove(dir + "/stderr");
    return run;
}

ScenarioRun runGloamhall(const std::vector<std::string>& arguments, const std::string& standardInput)
{
    const std::string dir = freshDirectory();
    ScenarioRun run = runIn(dir, arguments, standardInput);
    if (!run.out.empty() && run.out[0] == '{')
        run.states = parseJsonLines(run.out);
    fs::remove_all(dir);
    return run;
}

ScenarioRun runScenario(const std::string& script, uint64_t ticks, const std::vector<std::string>& extra)
{
    const std::string dir = freshDirectory();
    const std::string saveDir = dir + "/save";
    writeText(dir + "/input.txt", script);
    std::vector<std::string> arguments = {"--headless",
                                          "--seed",
                                          "1",
                                          "--data",
                                          std::string(GLOAMHALL_BUILD_DIR) + "/data",
                                          "--save",
                                          saveDir,
                                          "--input",
                                          dir + "/input.txt",
                                          "--state",
                                          dir + "/state.jsonl",
                                          "--ticks",
                                          std::to_string(ticks)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ScenarioRun run = runIn(dir, arguments, "");
    run.states = parseJsonLines(readText(dir + "/state.jsonl"));
    run.saveDir = saveDir;
    fs::remove(dir + "/input.txt");
    fs::remove(dir + "/state.jsonl");
    return run;
}
