// Runs the real gloamhall binary headless and reads what it wrote, for tests
// that drive the whole game through its command line.
#pragma once

#include <cstdint>
#include <string>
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

// The JSON lines of a text; throws on a line that is not valid JSON.
std::vector<nlohmann::json> parseJsonLines(const std::string& text);
