// A run of the game: its options, the input it reads, the outputs it writes,
// and the one tick step that every backend's driver calls (see
// platform/tick_step.h for the drivers).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lib/options/options.h"
#include "platform/headless/input_feed.h"
#include "platform/ordered_jobs.h"
#include "shell/timedemo.h"

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// A state line without its frame hash; newFrame when its hash is the next
// one the hashers give, else the line before's.
struct PendingStateLine {
    std::string line;
    bool newFrame = false;
};

struct Runner {
    platform::RunOptions options;
    platform::headless::InputFeed feed;
    platform::headless::InputRecording recording;
    std::FILE* stateOut = nullptr;
    uint64_t ticksRun = 0;
    int exitStatus = 0;
    // --frame-hash: each new frame is hashed on helper threads while the
    // ticks after it run; the state lines wait in order for their hashes.
    std::unique_ptr<platform::OrderedJobs> frameHashers;
    // The copies handed to them, reused in turn: one more than the lines
    // that may wait, so a copy is written again only once its hash is taken.
    std::vector<std::vector<uint32_t>> frameCopies;
    size_t lastFrameCopy = 0;  // the last frame handed over, which the next is compared with
    std::deque<PendingStateLine> pendingLines;
    std::string writtenFrameHash;  // the hash of the last line written
    TickTiming timing;  // --timedemo
};

// Names a fault on standard error; the first status given becomes the
// run's exit status.
void fail(Runner& runner, int status, const std::string& message);

// Opens the window (unless headless), then sets up graphics, input and
// sound, and in the window starts the save flusher's thread. False, with
// the reason shown and exitStatus set, when one fails.
bool startRun(Runner& runner);

// One tick of the run: the tick's input (the script's line headless and
// while the window replays --resume's script, the window's own keyboard and
// mouse otherwise), frameTick, then the tick's
// outputs (the --state line, the --screenshot due, the --record line, the
// --timedemo times). False once the run is over: --ticks reached or the
// input script failed (then no tick runs). The driver then stops stepping
// and calls finishRun; a browser's animation-frame driver calls it once
// per tick due.
bool stepTick(Runner& runner);

// After the last step: the save flushes waited for (and a failure among them
// warned of), the --timedemo report, graphics and sound released, the
// --record file written.
void finishRun(Runner& runner);
