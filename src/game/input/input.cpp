/*
 * Turns the platform's mouse and keyboard state into one snapshot, then into action flags.
 * pollInput has to run before deriveActionFlags, which reads the held and pressed arrays it fills.
 * The hit tests read the clamped cursor of the same snapshot.
 */
#include "input/input.h"

#include "platform/platform.h"

InputState inputState;
ActionFlags actionFlags;

void initInputDevices()
{
    // The platform's keyboard and mouse are ready once its backend is up.
}

static bool keyDown(uint8_t state) { return (state & 0x80) != 0; }

void pollInput()
{
    InputState& in = inputState;
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    platform::readMouse(x, y, left);
    in.cursorX = x;
    in.cursorY = y;
    // The platform reports every key up while the window lacks focus, so
    // nothing stays stuck down after switching away.
    platform::readKeyboard(in.keyboardRaw);
    in.mouseRaw = MouseState{};
    in.mouseRaw.rgbButtons[0] = left ? 0x80 : 0x00;
    // keyHeld still has the previous poll's state here, so this loop must come before the one that
    // overwrites it. A key down for three polls gives keyPressed 1, 0, 0.
    for (int k = 0; k < 256; ++k)
        in.keyPressed[k] = (keyDown(in.keyboardRaw[k]) && in.keyHeld[k] == 0) ? 1 : 0;
    for (int k = 0; k < 256; ++k)
        in.keyHeld[k] = keyDown(in.keyboardRaw[k]) ? 1 : 0;
    const bool buttonDown = keyDown(in.mouseRaw.rgbButtons[0]);
    // Compares with the previous poll's leftButtonDown, so it must precede the update below. A
    // press at cursorY 0 or less is no click, and dragging the held button down into the window
    // does not make it one.
    in.leftClick = (buttonDown && in.leftButtonDown == 0 && in.cursorY > 0) ? 1 : 0;
    in.leftButtonDown = buttonDown ? 1 : 0;
    if (in.cursorX <= 0)
        in.cursorX = 0;
    else if (in.cursorX >= CursorLimitX)
        in.cursorX = CursorLimitX;
    if (in.cursorY <= 0)
        in.cursorY = 0;
    else if (in.cursorY >= CursorLimitY)
        in.cursorY = CursorLimitY;
}

void deriveActionFlags()
{
    const uint8_t* held = inputState.keyHeld;
    const uint8_t* pressed = inputState.keyPressed;
    ActionFlags flags;
    // A held up key cancels down, and left wins when left and right are both held.
    if (!held[DIK_UP] && !held[DIK_W] && (held[DIK_DOWN] || held[DIK_S]))
        flags.downHeld = 1;
    if (held[DIK_LEFT] || held[DIK_A])
        flags.leftHeld = 1;
    else if (held[DIK_RIGHT] || held[DIK_D])
        flags.rightHeld = 1;
    flags.upPressed = (pressed[DIK_UP] || pressed[DIK_W]) ? 1 : 0;
    flags.downPressed = (pressed[DIK_DOWN] || pressed[DIK_S]) ? 1 : 0;
    flags.confirmPressed = (pressed[DIK_RETURN] || pressed[DIK_Z]) ? 1 : 0;
    flags.cancelPressed = (pressed[DIK_ESCAPE] || pressed[DIK_X]) ? 1 : 0;
    actionFlags = flags;
}

bool hitCentred(float centreX, float centreY, float width, float height)
{
    const float x = static_cast<float>(inputState.cursorX);
    const float y = static_cast<float>(inputState.cursorY);
    // The edges are outside: centre 100 and width 40 accept cursor positions 81 to 119.
    return x > centreX - width / 2 && x < centreX + width / 2 && y > centreY - height / 2 &&
           y < centreY + height / 2;
}

bool hitRect(float left, float top, float width, float height)
{
    const float x = static_cast<float>(inputState.cursorX);
    const float y = static_cast<float>(inputState.cursorY);
    return x > left && x < left + width && y > top && y < top + height;
}
