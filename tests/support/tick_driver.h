// The tests' one tick driver: runs the game in-process, tick by tick, with
// chosen input held through the headless backend, and the walks, doors and
// lines of the story built on it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// What the player holds during one tick.
struct Held {
    std::vector<int> keys = {};  // DirectInput codes held down
    int32_t x = 0;               // the cursor in client pixels
    int32_t y = 0;
    bool left = false;           // the left button
};

struct Cursor {
    int x = 0;
    int y = 0;
    bool leftDown = false;
};

// Holds the input for the next poll, for tests that call pollInput or
// frameTick themselves.
void holdForNextPoll(const Held& held);

// One frameTick with that input held; returns the tick's sound requests.
std::vector<std::string> runTick(const Held& held = {});

// While set, every tick that holdTicks runs is appended to *script as a line
// of the headless runner's input format, so a run can be replayed by the
// binary; recordedTicks counts them (kept after recording stops).
void recordInputTo(std::string* script);
extern int recordedTicks;

// A new game as the title starts one: the next tick is its first.
void startNewGame();

// Runs `count` ticks (runTick) holding these keys (DIK codes) and this mouse state.
// The sound requests of the last tick stay in soundRequestLog.
void holdTicks(int count, std::initializer_list<int> keys = {}, Cursor cursor = {});

// One tick with the key down, then one with nothing held, so that the next
// press of the same key is a new edge.
void pressKey(int key);

// Waits until the current script line is typed out, then confirms it.
void confirmLine();

// Reads the whole opening and waits for the fade-in to end, leaving free play.
void playOpening();

// Runs the 26 ticks of a fade-in from black and checks that free play
// follows, without the opening again.
void expectFadeInToPlay();

// Walks with the direction key held until the heroine's x reaches `x`.
void walkTo(float x);

// Like walkTo, but waits before a reach of an apparition until that
// apparition has vanished with time enough left to pass it.
void walkSafelyTo(float x);

// Walks safely to x, confirms the door there and waits until the next room
// has faded in.
void takeDoor(float x);

// Enters room `target` from room 0 through the doors that lead on.
void goToRoom(int target);
