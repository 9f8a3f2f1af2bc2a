// The per-tick keyboard and mouse snapshot, the action flags and hit tests.
#pragma once

#include <cstdint>

// DirectInput key codes the game reads.
constexpr int DIK_ESCAPE = 1;
constexpr int DIK_W = 17;
constexpr int DIK_RETURN = 28;
constexpr int DIK_A = 30;
constexpr int DIK_S = 31;
constexpr int DIK_D = 32;
constexpr int DIK_Z = 44;
constexpr int DIK_X = 45;
constexpr int DIK_UP = 200;
constexpr int DIK_LEFT = 203;
constexpr int DIK_RIGHT = 205;
constexpr int DIK_DOWN = 208;

struct MouseState {  // DIMOUSESTATE
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t rgbButtons[4] = {};
};

// The cursor's clamp: a 1280 by 720 client area, wider than the 959 by 539
// picture, so a cursor a little past the picture's edge still reads where it is.
constexpr int32_t CursorLimitX = 1280;
constexpr int32_t CursorLimitY = 720;

struct InputState {
    int32_t cursorX = 0;  // client pixels, clamped to 0..CursorLimitX
    int32_t cursorY = 0;  // client pixels, clamped to 0..CursorLimitY
    uint8_t keyboardRaw[256] = {};
    uint8_t keyHeld[256] = {};
    uint8_t keyPressed[256] = {};
    MouseState mouseRaw;
    int32_t leftButtonDown = 0;
    int32_t leftClick = 0;
};

struct ActionFlags {
    int32_t downHeld = 0;
    int32_t leftHeld = 0;
    int32_t rightHeld = 0;
    int32_t upPressed = 0;
    int32_t downPressed = 0;
    int32_t confirmPressed = 0;
    int32_t cancelPressed = 0;
};

extern InputState inputState;
extern ActionFlags actionFlags;

void initInputDevices();
void pollInput();
void deriveActionFlags();
bool hitCentred(float centreX, float centreY, float width, float height);
bool hitRect(float left, float top, float width, float height);
