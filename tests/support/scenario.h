// Runs the real gloamhall binary headless and reads what it wrote, for tests
// that drive the whole game through its command line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

struct ScenarioRun {
    int exitStatus = -1;                 // the process's exit status (-1: killed or not run)
    std::string out;                     // its standard output
    std::string err;                     // its standard error
    std::vector<nlohmann::json> states;  // the --state lines, one per tick
    std::string saveDir;                 // the run's own save directory (kept after the run)
};

// gloamhall --headless --seed 1 --data <build>/data --save <fresh dir>
//   --input <script> --state <file> --ticks <ticks> <extra...>
// Later options in extra override the defaults (e.g. "--seed", "7").
ScenarioRun runScenario(const std::string& script, uint64_t ticks, const std::vector<std::string>& extra = {});

// gloamhall with exactly these arguments, standardInput as its standard input.
// States are read from standard output when it holds JSON lines.
ScenarioRun runGloamhall(const std::vector<std::string>& arguments, const std::string& standardInput = "");

// A fresh empty directory under the build folder.
std::string freshDirectory();

// The build's game data, linked file by file into a fresh directory, with
// these packs (by file name, "cg.tad") written into its pic/ in place of the
// shipped ones. Returns the data folder; remove its parent when done.
std::string dataWithPacks(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& packs);

// The JSON lines of a text; throws on a line that is not valid JSON.
std::vector<nlohmann::json> parseJsonLines(const std::string& text);

// gloamhall --headless --seed 1 --data <build>/data --save <fresh dir>
//   --input - --state - <extra...>, driven a line at a time: the test reads
// each tick's state and answers with the next script line. extra must hold
// --ticks N: after the input ends the run goes on until then.
class LockstepRun {
public:
    explicit LockstepRun(const std::vector<std::string>& extra);
    ~LockstepRun();
    LockstepRun(const LockstepRun&) = delete;
    LockstepRun& operator=(const LockstepRun&) = delete;

    void send(const std::string& scriptLine);  // a line break is added
    nlohmann::json nextState();                // throws when the run ended first
    int finish();  // ends the input, drops the states not read, waits; the exit status
    void kill();   // SIGKILL now, as a crash would end it, and waits for it to go
    const std::string& saveDirectory() const { return saveDir; }

private:
    std::string saveDir = freshDirectory();
    int pid = -1;
    int toGame = -1;
    std::FILE* fromGame = nullptr;
    int exitStatus = -1;
};
