// Game controllers through XInput, loaded at run time (1.4 where Windows has
// it, else 9.1.0), so the game starts on a system with neither. Each plays
// as the keyboard through the shared pad mapping (pad_keys.h).
#include <windows.h>

#include <xinput.h>

#include <algorithm>

#include "lib/keys/pad_keys.h"
#include "platform/win32/window_record.h"

namespace platform::win32 {

namespace {

using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

struct PadRecord {
    GetStateFunction getState = nullptr;
    XINPUT_STATE states[XUSER_MAX_COUNT] = {};
    bool connected[XUSER_MAX_COUNT] = {};
    // An empty slot is asked again only now and then: asking costs on
    // some systems.
    ULONGLONG nextLookForPads = 0;
};
PadRecord pads;

constexpr ULONGLONG LookForPadsEveryMilliseconds = 2000;

void pollPads()
{
    if (pads.getState == nullptr)
        return;
    const ULONGLONG now = GetTickCount64();
    const bool lookForNew = now >= pads.nextLookForPads;
    if (lookForNew)
        pads.nextLookForPads = now + LookForPadsEveryMilliseconds;
    for (DWORD pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
        if (!pads.connected[pad] && !lookForNew)
            continue;
        pads.connected[pad] = pads.getState(pad, &pads.states[pad]) == ERROR_SUCCESS;
    }
}

// XInput's sticks point up for positive y; the mapping's point down.
int downward(SHORT y) { return std::clamp(-int{y}, -32768, 32767); }

}  // namespace

void openGamepads()
{
    for (const wchar_t* library : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        HMODULE module = LoadLibraryW(library);
        if (module == nullptr)
            continue;
        pads.getState = reinterpret_cast<GetStateFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "XInputGetState")));
        if (pads.getState != nullptr)
            return;
        FreeLibrary(module);
    }
}

void readGamepads(uint8_t keys[256])
{
    pollPads();
    for (DWORD pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
        if (!pads.connected[pad])
            continue;
        const XINPUT_GAMEPAD& buttons = pads.states[pad].Gamepad;
        PadState state;
        state.up = (buttons.wButtons & XINPUT_GAMEPAD_DPAD_UP) != 0;
        state.down = (buttons.wButtons & XINPUT_GAMEPAD_DPAD_DOWN) != 0;
        state.left = (buttons.wButtons & XINPUT_GAMEPAD_DPAD_LEFT) != 0;
        state.right = (buttons.wButtons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0;
        state.a = (buttons.wButtons & XINPUT_GAMEPAD_A) != 0;
        state.b = (buttons.wButtons & XINPUT_GAMEPAD_B) != 0;
        state.start = (buttons.wButtons & XINPUT_GAMEPAD_START) != 0;
        state.stickX = buttons.sThumbLX;
        state.stickY = downward(buttons.sThumbLY);
        addPadKeys(state, keys);
    }
}

void readGamepadPointer(int& dx, int& dy, bool& button)
{
    pollPads();
    dx = dy = 0;
    button = false;
    for (DWORD pad = 0; pad < XUSER_MAX_COUNT; ++pad) {
        if (!pads.connected[pad])
            continue;
        const XINPUT_GAMEPAD& buttons = pads.states[pad].Gamepad;
        dx += padPointerStep(buttons.sThumbRX);
        dy += padPointerStep(downward(buttons.sThumbRY));
        button = button || (buttons.wButtons & XINPUT_GAMEPAD_RIGHT_SHOULDER) != 0;
    }
}

}  // namespace platform::win32
