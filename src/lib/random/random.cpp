// The C library's rand() and srand() as glibc has them (the additive
// feedback generator of random(3), TYPE_3), in plain C++: the game draws the
// same numbers on every target, whatever C library the target has.
#include "lib/random/random.h"

namespace platform {

namespace {

constexpr int Degree = 31;
constexpr int Separation = 3;

struct RandomState {
    uint32_t table[Degree] = {};
    int front = Separation;  // the two taps, as indices into table
    int rear = 0;
};

RandomState randomState;

uint32_t nextWord(RandomState& state)
{
    state.table[state.front] += state.table[state.rear];
    const uint32_t result = state.table[state.front] >> 1;
    state.front = (state.front + 1) % Degree;
    state.rear = (state.rear + 1) % Degree;
    return result;
}

}  // namespace

void seedRandom(uint32_t seed)
{
    RandomState& state = randomState;
    // The seed as a signed word (0 becomes 1), spread by the minimal standard
    // generator in Schrage's form, exactly as glibc computes it.
    int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
    state.table[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < Degree; ++i) {
        const int32_t high = word / 127773;
        const int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0)
            word += 2147483647;
        state.table[i] = static_cast<uint32_t>(word);
    }
    state.front = Separation;
    state.rear = 0;
    for (int i = 0; i < 10 * Degree; ++i)
        nextWord(state);
}

int32_t nextRandom() { return static_cast<int32_t>(nextWord(randomState)); }

}  // namespace platform
