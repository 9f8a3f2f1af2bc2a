// The browser backend's pure rules: keys by KeyboardEvent.code give the codes
// the SDL window gives the same physical keys, and the animation frames run
// one tick per 15 ms of wall time, never more, without a burst after a pause.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <string>
#include <string_view>
#include <vector>

#include "input/input.h"
#include "lib/config/config.h"
#include "lib/keys/keynames.h"
#include "platform/web/dom_keys.h"
#include "platform/web/tick_pacer.h"

namespace {

int sdlCode(SDL_Scancode scancode) { return platform::keyCodeForScancode(scancode); }

TEST(WebKeys, EveryBrowserKeyIsTheWindowsKeyInTheSamePlace)
{
    const struct {
        const char* domCode;
        SDL_Scancode scancode;
    } keys[] = {
        {"ArrowLeft", SDL_SCANCODE_LEFT}, {"ArrowRight", SDL_SCANCODE_RIGHT}, {"ArrowUp", SDL_SCANCODE_UP},
        {"ArrowDown", SDL_SCANCODE_DOWN}, {"Enter", SDL_SCANCODE_RETURN}, {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
        {"Escape", SDL_SCANCODE_ESCAPE}, {"Space", SDL_SCANCODE_SPACE}, {"Backspace", SDL_SCANCODE_BACKSPACE},
        {"Tab", SDL_SCANCODE_TAB}, {"ShiftLeft", SDL_SCANCODE_LSHIFT}, {"ShiftRight", SDL_SCANCODE_RSHIFT},
        {"ControlLeft", SDL_SCANCODE_LCTRL}, {"ControlRight", SDL_SCANCODE_RCTRL}, {"AltLeft", SDL_SCANCODE_LALT},
        {"AltRight", SDL_SCANCODE_RALT}, {"MetaLeft", SDL_SCANCODE_LGUI}, {"ContextMenu", SDL_SCANCODE_APPLICATION},
        {"Minus", SDL_SCANCODE_MINUS}, {"Equal", SDL_SCANCODE_EQUALS}, {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
        {"Quote", SDL_SCANCODE_APOSTROPHE}, {"Backquote", SDL_SCANCODE_GRAVE}, {"Backslash", SDL_SCANCODE_BACKSLASH},
        {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH}, {"Comma", SDL_SCANCODE_COMMA}, {"Slash", SDL_SCANCODE_SLASH},
        {"CapsLock", SDL_SCANCODE_CAPSLOCK}, {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
        {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE}, {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
        {"NumpadEqual", SDL_SCANCODE_KP_EQUALS}, {"PageUp", SDL_SCANCODE_PAGEUP}, {"PageDown", SDL_SCANCODE_PAGEDOWN},
        {"Home", SDL_SCANCODE_HOME}, {"End", SDL_SCANCODE_END}, {"Insert", SDL_SCANCODE_INSERT},
        {"Delete", SDL_SCANCODE_DELETE}, {"PrintScreen", SDL_SCANCODE_PRINTSCREEN}, {"Pause", SDL_SCANCODE_PAUSE},
        {"IntlYen", SDL_SCANCODE_INTERNATIONAL3}, {"AudioVolumeMute", SDL_SCANCODE_MUTE},
        {"KeyA", SDL_SCANCODE_A}, {"KeyD", SDL_SCANCODE_D}, {"KeyS", SDL_SCANCODE_S}, {"KeyW", SDL_SCANCODE_W},
        {"KeyX", SDL_SCANCODE_X}, {"KeyZ", SDL_SCANCODE_Z}, {"Digit0", SDL_SCANCODE_0}, {"Digit1", SDL_SCANCODE_1},
        {"Numpad0", SDL_SCANCODE_KP_0}, {"Numpad7", SDL_SCANCODE_KP_7}, {"F1", SDL_SCANCODE_F1},
        {"F10", SDL_SCANCODE_F10}, {"F11", SDL_SCANCODE_F11}, {"F12", SDL_SCANCODE_F12}, {"F15", SDL_SCANCODE_F15},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.domCode);
        EXPECT_GE(platform::keyCodeForDomCode(key.domCode), 0);
        EXPECT_EQ(platform::keyCodeForDomCode(key.domCode), sdlCode(key.scancode));
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string domCode = std::string("Key") + letter;
        EXPECT_EQ(platform::keyCodeForDomCode(domCode), platform::keyCodeForName(std::string(1, letter))) << domCode;
        EXPECT_EQ(platform::keyCodeForDomCode(domCode), sdlCode(SDL_Scancode(SDL_SCANCODE_A + (letter - 'A'))));
    }
}

// The DirectInput table (lib/keys/keynames.cpp) is the one list of codes:
// every name a backend's table gives a key is in it, so no key maps to -1 by
// a misspelling, and the game's own codes are its codes.
TEST(KeyTables, EveryBackendsKeysAndTheGamesCodesAreDirectInputKeys)
{
    const struct {
        const char* table;
        std::vector<std::string_view> names;
    } tables[] = {{"SDL scancodes", platform::scancodeKeyNames()}, {"DOM codes", platform::domKeyNames()}};
    for (const auto& table : tables) {
        EXPECT_FALSE(table.names.empty()) << table.table;
        for (const std::string_view name : table.names)
            EXPECT_GE(platform::keyCodeForName(name), 0) << table.table << ": " << name;
    }
    const struct {
        int code;
        const char* name;
    } gameCodes[] = {{DIK_ESCAPE, "ESCAPE"}, {DIK_W, "W"}, {DIK_RETURN, "RETURN"}, {DIK_A, "A"},
                     {DIK_S, "S"},           {DIK_D, "D"}, {DIK_Z, "Z"},           {DIK_X, "X"},
                     {DIK_UP, "UP"},         {DIK_LEFT, "LEFT"}, {DIK_RIGHT, "RIGHT"}, {DIK_DOWN, "DOWN"}};
    for (const auto& key : gameCodes)
        EXPECT_EQ(platform::keyCodeForName(key.name), key.code) << key.name;
    for (const uint8_t code : platform::boundKeyCodes)
        EXPECT_FALSE(platform::keyNameForCode(code).empty()) << int(code);
}

TEST(WebKeys, CodesWithoutAKeyGiveNone)
{
    for (const char* code : {"", "Key", "KeyAB", "Keya", "Digit", "Digit10", "F0", "F16", "F1A", "Fn",
                             "Numpad", "NumpadA", "Unidentified", "enter", "arrowleft"})
        EXPECT_EQ(platform::keyCodeForDomCode(code), -1) << '"' << code << '"';
}

TEST(WebPacing, OneTickPer15MillisecondsAtEveryFrameRate)
{
    // Frames for 2 s: by the last frame every tick due so far has run (the
    // first one at once), and not one more.
    for (const double frameMs : {1000.0 / 30, 1000.0 / 60, 1000.0 / 75, 1000.0 / 144, 1000.0 / 240, 1.0, 15.0}) {
        SCOPED_TRACE(frameMs);
        platform::TickPacer pacer;
        int ticks = 0;
        double elapsed = 0.0;
        for (int frame = 0; frame * frameMs < 2000.0; ++frame) {
            elapsed = frame * frameMs;
            ticks += platform::ticksDue(pacer, 1000.0 + elapsed, false);
        }
        EXPECT_EQ(ticks, static_cast<int>(elapsed / platform::TickPeriodMs) + 1);
    }
}

TEST(WebPacing, AStallCatchesUpAFewTicksAndAPauseResumesWithoutABurst)
{
    platform::TickPacer pacer;
    EXPECT_EQ(platform::ticksDue(pacer, 0.0, false), 1);
    EXPECT_EQ(platform::ticksDue(pacer, 10.0, false), 0);
    EXPECT_EQ(platform::ticksDue(pacer, 46.0, false), 3);  // due at 15, 30 and 45
    EXPECT_EQ(platform::ticksDue(pacer, 1046.0, false), platform::MaxCatchUpTicks);
    EXPECT_EQ(platform::ticksDue(pacer, 1050.0, false), 0);  // the rest of the stall is dropped
    EXPECT_EQ(platform::ticksDue(pacer, 1061.0, false), 1);
    // Paused (hidden) for a minute: nothing runs, and the first frame after
    // it runs one tick, the next one a period later.
    EXPECT_EQ(platform::ticksDue(pacer, 2000.0, true), 0);
    EXPECT_EQ(platform::ticksDue(pacer, 62000.0, true), 0);
    EXPECT_EQ(platform::ticksDue(pacer, 62005.0, false), 1);
    EXPECT_EQ(platform::ticksDue(pacer, 62019.0, false), 0);
    EXPECT_EQ(platform::ticksDue(pacer, 62020.0, false), 1);
}

}  // namespace
