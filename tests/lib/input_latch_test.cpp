// The keyboard and mouse between two polls, as both windowed backends read
// them: every change is read by a poll of its own, in order, so no tap is
// lost, and a change of the button is read where it happened.
#include <gtest/gtest.h>

#include <string>

#include "lib/input/input_latch.h"

namespace {

using platform::InputLatch;

// Events and polls as text: 'D' the key (or the button) goes down, 'U' up,
// 'R' every key and the button let go (focus lost), '|' a poll, whose read
// is '1' down or '0' up.
std::string keyReads(const std::string& events, int code)
{
    InputLatch latch;
    std::string reads;
    for (const char event : events) {
        if (event == 'D' || event == 'U')
            platform::latchKey(latch, code, event == 'D');
        else if (event == 'R')
            platform::releaseLatched(latch);
        else {
            uint8_t keys[256];
            platform::pollLatchedKeys(latch, keys);
            reads += (keys[code] & 0x80) != 0 ? '1' : '0';
            for (int other = 0; other < 256; ++other)
                EXPECT_EQ(keys[other], other == code ? keys[code] : 0) << "key " << other << " in " << events;
        }
    }
    return reads;
}

std::string buttonReads(const std::string& events)
{
    InputLatch latch;
    std::string reads;
    for (const char event : events) {
        if (event == 'D' || event == 'U')
            platform::latchButton(latch, event == 'D', 10, 20);
        else if (event == 'R')
            platform::releaseLatched(latch);
        else {
            int32_t x = 0, y = 0;
            bool down = false;
            platform::pollLatchedPointer(latch, x, y, down);
            reads += down ? '1' : '0';
        }
    }
    return reads;
}

TEST(InputLatch, EveryChangeIsReadByAPollOfItsOwnSoNoTapIsLost)
{
    const struct {
        const char* events;
        const char* reads;
    } cases[] = {
        {"D|||U||", "11100"},      // held over polls: down until released
        {"DU||", "10"},            // a tap between two polls: down for one
        {"|DU||DU||", "01010"},    // two taps, each between its own two polls
        {"D|UD||U|", "1010"},      // released and pressed again before a poll: up for one, then down
        {"DUDU|||||", "10100"},    // two taps before one poll: each read
        {"DUDUDU||||||", "101000"},  // three: the kept ones, the last press and release dropped
        {"DUDUD|||||", "10111"},   // ends down: read down at the last
        {"DD|U|UU|", "100"},       // a key already in its state (a repeat) changes nothing
        {"D|R|", "10"},            // focus lost: up at the next poll
        {"DU|R|", "10"},           // a tap read before the focus went
        {"DUR||D|", "001"},        // a tap not read when the focus went: gone with it
        {"U||", "00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyReads(c.events, 44), c.reads) << "key, events " << c.events;
        EXPECT_EQ(buttonReads(c.events), c.reads) << "button, events " << c.events;
    }
    for (const int code : {0, 1, 200, 255})
        EXPECT_EQ(keyReads("DU||", code), "10") << "code " << code;
    EXPECT_EQ(keyReads("|", 44), "0");
}

TEST(InputLatch, CodesOutsideTheTableAreIgnored)
{
    InputLatch latch;
    for (const int code : {-1, 256, 1000})
        platform::latchKey(latch, code, true);
    uint8_t keys[256];
    platform::pollLatchedKeys(latch, keys);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(keys[code], 0) << code;
}

// A press followed by a move within a tick is read where the button went
// down (on the knob), the poll after it where the pointer is; a release the
// same, and a poll without a change reads the pointer.
TEST(InputLatch, AChangeOfTheButtonIsReadWhereItHappened)
{
    InputLatch latch;
    struct Read {
        int32_t x, y;
        bool down;
    };
    const auto poll = [&latch] {
        Read read{};
        platform::pollLatchedPointer(latch, read.x, read.y, read.down);
        return read;
    };
    const auto expectRead = [](const Read& read, int32_t x, int32_t y, bool down, const char* what) {
        EXPECT_EQ(read.x, x) << what;
        EXPECT_EQ(read.y, y) << what;
        EXPECT_EQ(read.down, down) << what;
    };
    platform::latchPointer(latch, 300, 100);
    expectRead(poll(), 300, 100, false, "the pointer");
    platform::latchButton(latch, true, 599, 163);
    platform::latchPointer(latch, 700, 400);
    expectRead(poll(), 599, 163, true, "the press, moved away since");
    expectRead(poll(), 700, 400, true, "held, where the pointer is");
    platform::latchPointer(latch, 650, 380);
    platform::latchButton(latch, false, 640, 370);
    platform::latchPointer(latch, 100, 50);
    expectRead(poll(), 640, 370, false, "the release, moved away since");
    expectRead(poll(), 100, 50, false, "up, where the pointer is");
    // A click and a second one before two polls: each where it went down,
    // and each release where it went up.
    platform::latchButton(latch, true, 1, 2);
    platform::latchButton(latch, false, 3, 4);
    platform::latchButton(latch, true, 5, 6);
    platform::latchButton(latch, false, 7, 8);
    platform::latchPointer(latch, 9, 9);
    expectRead(poll(), 1, 2, true, "first press");
    expectRead(poll(), 3, 4, false, "first release");
    expectRead(poll(), 5, 6, true, "second press");
    expectRead(poll(), 7, 8, false, "second release");
    expectRead(poll(), 9, 9, false, "the pointer after them");
    // Focus lost while held: up at the next poll, where the pointer is.
    platform::latchButton(latch, true, 20, 30);
    expectRead(poll(), 20, 30, true, "pressed");
    platform::releaseLatched(latch);
    expectRead(poll(), 20, 30, false, "let go with the focus");
}

}  // namespace
