/*
 * Feeds made-up keyboard and mouse states to the game's input polling and checks the flags, cursor
 * and hit tests that come out. Each step goes the same way: holdForNextPoll sets what the next
 * poll will see, pollInput reads it into inputState, and deriveActionFlags turns that into
 * actionFlags. These records are global and carry over from poll to poll, so the tests reset them
 * first, and the table cases run several polls in a row to tell a press from a hold.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "input/input.h"
#include "lib/keys/keynames.h"
#include "shell/records.h"
#include "support/tick_driver.h"

namespace {

struct Flags {
    // The table writes these as eight bare numbers, so this order must match its column heading
    // and the list pollOnce returns.
    int downHeld, leftHeld, rightHeld, upPressed, downPressed, confirmPressed, cancelPressed, leftClick;
};

// Plays one tick. The flags are derived after the poll because they depend on what it read; the
// click is taken from inputState, the rest from actionFlags.
Flags pollOnce(const Held& input)
{
    holdForNextPoll(input);
    pollInput();
    deriveActionFlags();
    const ActionFlags& f = actionFlags;
    return {f.downHeld,    f.leftHeld,       f.rightHeld,     f.upPressed,
            f.downPressed, f.confirmPressed, f.cancelPressed, inputState.leftClick};
}

struct PollCase {
    const char* name;
    std::vector<Held> polls;  // successive ticks; the flags are checked after the last
    Flags expected;
};

// How gtest names a case's value (in failures and in ctest's list): its
// name, each poll's keys, cursor and button, and the flags it expects.
void PrintTo(const PollCase& c, std::ostream* out)
{
    *out << c.name << ":";
    for (const Held& poll : c.polls) {
        *out << " {";
        for (int key : poll.keys)
            *out << platform::keyNameForCode(key) << " ";
        *out << "@" << poll.x << "," << poll.y << (poll.left ? " LMB" : "") << "}";
    }
    const Flags& e = c.expected;
    const std::pair<const char*, int> flags[] = {
        {"downHeld", e.downHeld},       {"leftHeld", e.leftHeld},           {"rightHeld", e.rightHeld},
        {"upPressed", e.upPressed},     {"downPressed", e.downPressed},     {"confirmPressed", e.confirmPressed},
        {"cancelPressed", e.cancelPressed}, {"leftClick", e.leftClick}};
    *out << " ->";
    // Only flags that are set are named, so a case expecting none ends at the arrow.
    for (const auto& [name, value] : flags)
        if (value != 0)
            *out << " " << name;
}

class InputPolling : public ::testing::TestWithParam<PollCase> {
protected:
    void SetUp() override
    {
        // With the records cleared, a key down at the first poll has no earlier state to be held
        // from, which is what KeyDownAtFirstPollIsPressed relies on.
        resetAllRecords();
        holdForNextPoll({});
    }
};

TEST_P(InputPolling, FlagsAfterLastPoll)
{
    const PollCase& c = GetParam();
    // Each poll overwrites the result, so earlier polls count only through the state they leave
    // behind. In HeldKeyPressedOnlyOnce the first Z would give confirmPressed, but the second poll
    // sees Z still down and the expected flags are all 0.
    Flags got{};
    for (const Held& poll : c.polls)
        got = pollOnce(poll);
    const Flags& e = c.expected;
    EXPECT_EQ(got.downHeld, e.downHeld);
    EXPECT_EQ(got.leftHeld, e.leftHeld);
    EXPECT_EQ(got.rightHeld, e.rightHeld);
    EXPECT_EQ(got.upPressed, e.upPressed);
    EXPECT_EQ(got.downPressed, e.downPressed);
    EXPECT_EQ(got.confirmPressed, e.confirmPressed);
    EXPECT_EQ(got.cancelPressed, e.cancelPressed);
    EXPECT_EQ(got.leftClick, e.leftClick);
}

//                         down left right upP downP conf canc click
INSTANTIATE_TEST_SUITE_P(
    Table, InputPolling,
    ::testing::Values(
        PollCase{"UpAndDownTogether", {{{DIK_UP, DIK_DOWN}}}, {0, 0, 0, 1, 1, 0, 0, 0}},
        PollCase{"WAndSTogether", {{{DIK_W, DIK_S}}}, {0, 0, 0, 1, 1, 0, 0, 0}},
        PollCase{"DownAlone", {{{DIK_S}}}, {1, 0, 0, 0, 1, 0, 0, 0}},
        PollCase{"LeftAndRightTogether", {{{DIK_LEFT, DIK_RIGHT}}}, {0, 1, 0, 0, 0, 0, 0, 0}},
        PollCase{"AAndDTogether", {{{DIK_A, DIK_D}}}, {0, 1, 0, 0, 0, 0, 0, 0}},
        PollCase{"RightAlone", {{{DIK_D}}}, {0, 0, 1, 0, 0, 0, 0, 0}},
        PollCase{"KeyDownAtFirstPollIsPressed", {{{DIK_RETURN}}}, {0, 0, 0, 0, 0, 1, 0, 0}},
        PollCase{"HeldKeyPressedOnlyOnce", {{{DIK_Z}}, {{DIK_Z}}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        PollCase{"ReleasedAndPressedAgain", {{{DIK_X}}, {}, {{DIK_ESCAPE, DIK_X}}}, {0, 0, 0, 0, 0, 0, 1, 0}},
        PollCase{"HeldDownStaysHeld", {{{DIK_DOWN}}, {{DIK_DOWN}}}, {1, 0, 0, 0, 0, 0, 0, 0}},
        PollCase{"ButtonDownAtFirstPollClicks", {{{}, 10, 10, true}}, {0, 0, 0, 0, 0, 0, 0, 1}},
        PollCase{"PressAtTopEdgeNoClick", {{{}, 10, 0, true}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        PollCase{"PressAboveWindowNoClick", {{{}, 10, -40, true}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        PollCase{"NoClickAfterMovingDownHeld", {{{}, 10, 0, true}, {{}, 10, 200, true}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        PollCase{"ClickOnlyOnFirstTickHeld", {{{}, 10, 5, true}, {{}, 10, 5, true}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        PollCase{"ClickAgainAfterRelease", {{{}, 10, 5, true}, {{}, 10, 5}, {{}, 10, 1, true}},
                 {0, 0, 0, 0, 0, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return info.param.name; });

TEST(InputCursor, ClampedToTheWideLimits)
{
    resetAllRecords();
    struct Case {
        int32_t x, y, wantX, wantY;
    };
    // The upper limits are themselves reachable: 5000 becomes 1280, not 1279, and 9000 becomes
    // 720. Points already inside, such as (959, 539), pass through unchanged.
    const Case cases[] = {{5000, 9000, 1280, 720}, {-30, -1, 0, 0}, {1279, 719, 1279, 719}, {959, 539, 959, 539}};
    for (const Case& c : cases) {
        holdForNextPoll({{}, c.x, c.y});
        pollInput();
        EXPECT_EQ(inputState.cursorX, c.wantX) << c.x;
        EXPECT_EQ(inputState.cursorY, c.wantY) << c.y;
    }
    // Lets go of the held input, so that the next test does not start with this one's last cursor.
    holdForNextPoll({});
}

struct HitCase {
    int32_t x, y;
    bool inside;
};

// Moves the cursor by a real poll before testing, since the hit functions take only the area and
// get the point from the polled state. For centred, a and b are the middle of the area, otherwise
// its left and top.
bool hitAt(int32_t x, int32_t y, bool centred, float a, float b, float w, float h)
{
    holdForNextPoll({{}, x, y});
    pollInput();
    return centred ? hitCentred(a, b, w, h) : hitRect(a, b, w, h);
}

TEST(HitTests, StrictOnEverySide)
{
    resetAllRecords();
    // The choice entry: left 50, top 40, 130 by 60.
    const HitCase rect[] = {{50, 70, false}, {51, 70, true},  {179, 70, true}, {180, 70, false},
                            {100, 40, false}, {100, 41, true}, {100, 99, true}, {100, 100, false}};
    // Points on an edge are outside: x hits from 51 to 179, as 50 + 130 = 180 misses, and y from
    // 41 to 99.
    for (const HitCase& c : rect)
        EXPECT_EQ(hitAt(c.x, c.y, false, 50, 40, 130, 60), c.inside) << c.x << "," << c.y;
    // The close icon: centre (900, 475), 80 by 80.
    const HitCase close[] = {{860, 475, false}, {861, 475, true}, {939, 475, true},
                             {940, 475, false}, {900, 435, false}, {900, 514, true}};
    // Half of 80 either side of the centre puts the edges at x 860 and 940 and y 435 and 515, so
    // 514 is the last row that hits.
    for (const HitCase& c : close)
        EXPECT_EQ(hitAt(c.x, c.y, true, 900, 475, 80, 80), c.inside) << c.x << "," << c.y;
    // An odd width gives half-pixel bounds 259.5 and 380.5.
    const HitCase odd[] = {{259, 100, false}, {260, 100, true}, {380, 100, true}, {381, 100, false}};
    // Half of 121 is 60.5, so 260 and 380 lie inside by half a pixel. Halving in whole numbers
    // would put the edges at 260 and 380 and make both miss.
    for (const HitCase& c : odd)
        EXPECT_EQ(hitAt(c.x, c.y, true, 320, 100, 121, 20), c.inside) << c.x;
    holdForNextPoll({});
}

}  // namespace
