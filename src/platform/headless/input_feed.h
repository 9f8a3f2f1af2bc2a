// Hands the headless runner the input of each tick from a script: a whole
// file parsed up front, or standard input read a line at a time only when
// the previous line's ticks are used up (lockstep with a driving program).
#pragma once

#include <cstdio>
#include <string>

#include "lib/input/input_script.h"

namespace platform::headless {

struct InputFeed {
    InputScript script;          // a file's lines
    size_t scriptAt = 0;         // where in its text the next line starts
    std::FILE* stream = nullptr; // set for lockstep
    int streamLineNumber = 0;
    bool streamEnded = false;
    bool hasSeed = false;        // a "# seed N" first line was read
    uint32_t seed = 0;
    InputLine current;           // the line being held
    uint32_t remaining = 0;      // ticks of current still to come
    int32_t cursorX = 0;
    int32_t cursorY = 0;
};

// Reads and parses a script file. False with error "FILE: line N: ..." or
// "FILE: cannot be read".
bool loadInputFile(const std::string& path, InputFeed& feed, std::string& error);

// The input of the next tick. False with error on a malformed line read
// from the stream.
bool nextTickInput(InputFeed& feed, PolledInput& input, std::string& error);

}  // namespace platform::headless
