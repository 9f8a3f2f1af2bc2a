// A game controller plays as the keyboard: D-pad and left stick as the
// arrows, A as Z, B as X, Start as Escape.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/keynames.h"
#include "platform/sdl/gamepad.h"

namespace {

using platform::PadState;

// Only the top bit of each of the 256 entries counts as held. The names come back as a set, so
// comparing it with an expected set fails for a missing key and for an extra one alike, whatever
// the order of the codes.
std::set<std::string> keysHeld(const uint8_t keys[256])
{
    std::set<std::string> names;
    for (int code = 0; code < 256; ++code)
        if ((keys[code] & 0x80) != 0)
            names.insert(std::string(platform::keyNameForCode(code)));
    return names;
}

TEST(Gamepad, ButtonsAndStickHoldTheGamesKeys)
{
    // The threshold itself already holds the key and one less does not: the cases use Lean for
    // half way and Lean - 1 for just short of it, on both axes. Positive stickY is down.
    constexpr int Lean = platform::PadStickThreshold;
    struct Case {
        const char* what;
        PadState pad;
        std::set<std::string> keys;
    };
    const Case cases[] = {
        {"at rest", PadState{}, {}},
        {"D-pad up", PadState{.up = true}, {"UP"}},
        {"D-pad down", PadState{.down = true}, {"DOWN"}},
        {"D-pad left", PadState{.left = true}, {"LEFT"}},
        {"D-pad right", PadState{.right = true}, {"RIGHT"}},
        {"A confirms", PadState{.a = true}, {"Z"}},
        {"B cancels", PadState{.b = true}, {"X"}},
        {"Start opens the menu", PadState{.start = true}, {"ESCAPE"}},
        {"stick half way left", PadState{.stickX = -Lean}, {"LEFT"}},
        {"stick fully right", PadState{.stickX = 32767}, {"RIGHT"}},
        {"stick half way up", PadState{.stickY = -Lean}, {"UP"}},
        {"stick fully down", PadState{.stickY = 32767}, {"DOWN"}},
        {"stick just short of half way", PadState{.stickX = Lean - 1, .stickY = -(Lean - 1)}, {}},
        {"stick to the lower left", PadState{.stickX = -32768, .stickY = 32767}, {"LEFT", "DOWN"}},
        {"walking right while confirming", PadState{.right = true, .a = true}, {"RIGHT", "Z"}},
    };
    for (const Case& c : cases) {
        // A table zeroed for each case, so that a key held by one case cannot show up in the next.
        uint8_t keys[256] = {};
        platform::addPadKeys(c.pad, keys);
        EXPECT_EQ(keysHeld(keys), c.keys) << c.what;
    }
}

TEST(Gamepad, KeysAlreadyDownStayDown)
{
    uint8_t keys[256] = {};
    // No pad case above yields RETURN, so finding it afterwards proves that addPadKeys left an
    // existing entry alone.
    keys[platform::keyCodeForName("RETURN")] = 0x80;
    platform::addPadKeys(PadState{.left = true}, keys);
    EXPECT_EQ(keysHeld(keys), (std::set<std::string>{"RETURN", "LEFT"}));
}

}  // namespace
