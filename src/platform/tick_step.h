// One tick step and the drivers that call it.
//
// A TickStep runs one whole tick of a run: it gives the game the tick's
// input, runs frameTick, and writes what the tick leaves behind (the state
// line, screenshots, the recording, the timing). It returns false once the
// run is over (--ticks reached, the input script ended or failed); its
// driver then stops calling it. The runner (src/runner.h) makes it.
//
// Each backend has a small driver that calls the step when a tick is due:
// the window sleeps until then, ticks every TickPeriod and drops late ticks
// (runWindowed); headless runs the ticks back to back (runBackToBack); a
// browser calls it from its animation frames, which own the loop.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

using TickStep = std::function<bool()>;

constexpr std::chrono::milliseconds TickPeriod{15};

// The tick due after the one due at `due`, run at `now`. Ticks are due on
// whole periods; when some have passed unrun, the latest of them is due at
// once and the others are dropped, not made up.
std::chrono::steady_clock::time_point nextTickDue(std::chrono::steady_clock::time_point due,
                                                  std::chrono::steady_clock::time_point now);

// Whether a window holds its ticks for want of focus (with
// pause_on_focus_loss): while it has none. The sound output pauses and goes
// on as the answer changes; paused keeps the last answer.
bool holdTicksForFocus(bool pauseOnFocusLoss, bool focused, bool& paused);

// Headless: steps until the run is over, as fast as they go.
void runBackToBack(const TickStep& step);

}  // namespace platform
