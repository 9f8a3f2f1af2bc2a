// Golden replays: committed input scripts whose runs must give, every 100
// ticks and at the end, the committed hash of the state line and of the
// frame. A departure names the first tick checked that differs.
//
// After a deliberate change to what the game does or draws, write the
// hashes anew (and say why in the commit):
//   GLOAMHALL_UPDATE_GOLDEN=1 build/tests/gloamtests --gtest_filter='Golden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

// 64-bit FNV-1a, the hash the runner gives the frame.
uint64_t fnv1a(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(uint64_t value)
{
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

struct Checkpoint {
    uint64_t tick = 0;
    std::string stateHash;  // of the state line without its frameHash
    std::string frameHash;
    bool operator==(const Checkpoint&) const = default;
};

std::string goldenPath(const std::string& name, const char* extension)
{
    return std::string(GLOAMHALL_SOURCE_DIR) + "/tests/golden/" + name + extension;
}

std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The ticks a script runs: the sum of its lines' counts.
uint64_t scriptTicks(const std::string& script)
{
    std::istringstream lines(script);
    uint64_t ticks = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        uint64_t count = 0;
        if (words >> count)
            ticks += count;
    }
    return ticks;
}

// The checkpoints of a run's state lines: every 100th tick and the last.
// Only those lines are parsed (a replay writes thousands).
std::vector<Checkpoint> checkpointsOf(const std::vector<std::string>& lines)
{
    std::vector<Checkpoint> checkpoints;
    for (uint64_t tick = 1; tick <= lines.size(); ++tick) {
        if (tick % 100 != 0 && tick != lines.size())
            continue;
        nlohmann::json state = nlohmann::json::parse(lines[tick - 1]);
        EXPECT_EQ(state["tick"], tick);
        const std::string frameHash = state["frameHash"];
        state.erase("frameHash");
        checkpoints.push_back({tick, hex(fnv1a(state.dump())), frameHash});
    }
    return checkpoints;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<Checkpoint> readCheckpoints(const std::string& path)
{
    std::vector<Checkpoint> checkpoints;
    std::istringstream lines(readText(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        Checkpoint checkpoint;
        words >> checkpoint.tick >> checkpoint.stateHash >> checkpoint.frameHash;
        checkpoints.push_back(checkpoint);
    }
    return checkpoints;
}

void writeCheckpoints(const std::string& path, const std::vector<Checkpoint>& checkpoints)
{
    std::ofstream file(path);
    file << "# tick, hash of the state line without frameHash, frameHash (both 64-bit FNV-1a)\n";
    for (const Checkpoint& checkpoint : checkpoints)
        file << checkpoint.tick << ' ' << checkpoint.stateHash << ' ' << checkpoint.frameHash << '\n';
}

void replayGolden(const std::string& name)
{
    const std::string script = readText(goldenPath(name, ".txt"));
    ASSERT_FALSE(script.empty()) << goldenPath(name, ".txt");
    const uint64_t ticks = scriptTicks(script);
    const std::string dir = freshDirectory();
    const ScenarioRun run = runGloamhall({"--headless", "--seed", "1", "--data", GLOAMHALL_BUILD_DIR "/data", "--save",
                                          dir + "/save", "--input", goldenPath(name, ".txt"), "--ticks",
                                          std::to_string(ticks), "--frame-hash", "--state", dir + "/state.jsonl"});
    const std::vector<std::string> lines = linesOf(readText(dir + "/state.jsonl"));
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(lines.size(), ticks);
    const std::vector<Checkpoint> actual = checkpointsOf(lines);
    if (std::getenv("GLOAMHALL_UPDATE_GOLDEN") != nullptr) {
        writeCheckpoints(goldenPath(name, ".hashes"), actual);
        GTEST_SKIP() << "wrote " << goldenPath(name, ".hashes");
    }
    const std::vector<Checkpoint> expected = readCheckpoints(goldenPath(name, ".hashes"));
    ASSERT_EQ(expected.size(), actual.size()) << name << ": the golden file holds other checkpoints";
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == actual[i])
            continue;
        const nlohmann::json state = nlohmann::json::parse(lines.at(actual[i].tick - 1));
        FAIL() << name << " departs at tick " << actual[i].tick << " (tick " << (i == 0 ? 0 : expected[i - 1].tick)
               << " still matched): state " << actual[i].stateHash << " (golden " << expected[i].stateHash
               << "), frame " << actual[i].frameHash << " (golden " << expected[i].frameHash << ")\n"
               << "scene " << state["currentScene"] << ", game " << state["game"].dump().substr(0, 400)
               << ", player " << state["player"].dump();
    }
}

TEST(Golden, PlayThroughToTheEndLine) { replayGolden("playthrough"); }
TEST(Golden, GameOverAndRetry) { replayGolden("game_over_retry"); }
TEST(Golden, MenuAndOptionsSession) { replayGolden("menu_options"); }

}  // namespace
