// A game controller plays as the keyboard: D-pad and left stick as the
// arrows, A as Z, B as X, Start as Escape; the right stick moves the
// pointer and the right shoulder is the left button.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lib/keys/keynames.h"
#include "platform/sdl/gamepad.h"

#include <SDL.h>

namespace {

using platform::PadState;

// Turns a 256-entry key table into the names of the keys held, so that failures print names. Only
// the top bit, 0x80, counts as held; other bits in an entry are ignored.
std::set<std::string> keysHeld(const uint8_t keys[256])
{
    std::set<std::string> names;
    for (int code = 0; code < 256; ++code)
        if ((keys[code] & 0x80) != 0)
            names.insert(std::string(platform::keyNameForCode(code)));
    return names;
}

// Each case compares the whole set of held keys, so a key too many fails as surely as one missing.
TEST(Gamepad, ButtonsAndStickHoldTheGamesKeys)
{
    // The threshold itself already holds the arrow: a stickX of -Lean gives LEFT, while Lean - 1
    // gives nothing.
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
        // Cleared for each case, because addPadKeys leaves keys that are already down and would
        // carry one case into the next.
        uint8_t keys[256] = {};
        platform::addPadKeys(c.pad, keys);
        EXPECT_EQ(keysHeld(keys), c.keys) << c.what;
    }
}

// The right stick's step: still inside the dead zone, at least a pixel just
// past it, growing with the lean, the full speed at either end, symmetric.
TEST(Gamepad, RightStickStepGrowsWithTheLeanPastTheDeadZone)
{
    constexpr int Dead = platform::PadPointerDeadZone;
    constexpr int Full = platform::PadPointerSpeed;
    struct Case {
        // The pairs sit on the edges: Dead is still 0 and Dead + 1 is already 1. The axis range is
        // lopsided, so -32768 has to give exactly -Full although its size is one more than 32767.
        int axis;
        int step;
    } cases[] = {{0, 0}, {Dead, 0}, {-Dead, 0}, {Dead + 1, 1}, {-(Dead + 1), -1}, {32767, Full}, {-32768, -Full}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::padPointerStep(c.axis), c.step) << c.axis;
    int last = 0;
    // Sweeps from the edge of the dead zone, where the step is 0 and matches the starting value of
    // last. Each step must be no smaller than the one before, and the negated axis must give the
    // negated step.
    for (int axis = Dead; axis <= 32767; axis += 997) {
        const int step = platform::padPointerStep(axis);
        EXPECT_GE(step, last) << axis;
        EXPECT_EQ(platform::padPointerStep(-axis), -step) << axis;
        last = step;
    }
    // About three quarters of the full lean has to land strictly between the ends, so a step that
    // jumped from 1 to full speed would fail.
    EXPECT_GT(platform::padPointerStep(24000), 1);
    EXPECT_LT(platform::padPointerStep(24000), Full);
}

// The pad adds to a table another source has already filled: RETURN is down beforehand and must
// remain beside LEFT.
TEST(Gamepad, KeysAlreadyDownStayDown)
{
    uint8_t keys[256] = {};
    keys[platform::keyCodeForName("RETURN")] = 0x80;
    platform::addPadKeys(PadState{.left = true}, keys);
    EXPECT_EQ(keysHeld(keys), (std::set<std::string>{"RETURN", "LEFT"}));
}

}  // namespace

namespace {

// A controller plugged in and out through SDL's virtual joysticks: the pad's
// buttons and stick reach the key table while it is open, nothing once it is
// gone.
class VirtualPad : public ::testing::Test {
protected:
    // Skips where SDL can't start its controller layer. TearDown still runs after a skip, and
    // deviceIndex is then still -1.
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no controller layer: " << SDL_GetError();
        // Given as many axes and buttons as SDL's controller enums have, so the tests can use
        // those constants as indexes.
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        // The index is a place in SDL's current device list and serves to open and detach; the
        // instance id belongs to this one connection and serves to look it up and close it.
        instanceId = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    }
    // Goes backwards through the set-up: pads are closed before their device is detached, and the
    // layer is shut down last.
    void TearDown() override
    {
        platform::closeAllGamepads();
        if (deviceIndex >= 0)
            SDL_JoystickDetachVirtual(deviceIndex);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Updates SDL first, since values set on a virtual joystick show up in reads only after an
    // update and no event loop runs here. The table starts empty on each call, so a released key
    // can't linger.
    std::set<std::string> keysNow()
    {
        SDL_GameControllerUpdate();
        uint8_t keys[256] = {};
        platform::readGamepads(keys);
        return keysHeld(keys);
    }
    int deviceIndex = -1;
    SDL_JoystickID instanceId = -1;
};

// Presses one group of controls, swaps it for another, then closes the pad, checking the full set
// of keys after each stage.
TEST_F(VirtualPad, PlugInPressAndPullOut)
{
    platform::openGamepad(deviceIndex);
    platform::openGamepad(deviceIndex);  // reported twice at start-up: opened once
    // SDL finds a joystick by instance id only while it is open, so this must follow openGamepad,
    // and a non-null result shows the pad was opened.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instanceId);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(keysNow(), (std::set<std::string>{"Z", "ESCAPE", "LEFT"}));
    // A virtual control keeps its value until it is set again, so the first group is let go before
    // the second is pressed.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(keysNow(), (std::set<std::string>{"DOWN", "X"}));
    // DOWN and B are still pressed at this point, so the empty set comes from closing the pad. One
    // close is enough although openGamepad was called twice.
    platform::closeGamepad(instanceId);
    EXPECT_EQ(keysNow(), std::set<std::string>{});
}


TEST_F(VirtualPad, RightStickMovesThePointerAndTheRightShoulderIsTheLeftButton)
{
    platform::openGamepad(deviceIndex);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instanceId);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    // Needed here because readGamepadPointer is called directly, without the update that keysNow
    // makes.
    SDL_GameControllerUpdate();
    platform::PadPointer pointer = platform::readGamepadPointer();
    EXPECT_EQ(pointer.dx, platform::PadPointerSpeed);
    // The step keeps the sign of the axis: the stick pushed fully up reads -32768 and gives a
    // negative dy.
    EXPECT_EQ(pointer.dy, -platform::PadPointerSpeed);
    EXPECT_TRUE(pointer.button);
    // The keys stay the left stick's: the right one holds no arrow.
    EXPECT_EQ(keysNow(), std::set<std::string>{});
    // Centring the stick must bring the next reading to 0, so the step follows where the stick is
    // now and nothing carries over from the earlier reading.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
    SDL_GameControllerUpdate();
    pointer = platform::readGamepadPointer();
    EXPECT_EQ(pointer.dx, 0);
    EXPECT_EQ(pointer.dy, 0);
    EXPECT_FALSE(pointer.button);
}

}  // namespace
