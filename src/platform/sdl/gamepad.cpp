/*
 * Keeps the list of open SDL controllers and merges what they hold into one key table and one
 * pointer movement. Opening and closing change the list, and both read functions walk it, so with
 * no controller open they contribute nothing.
 */
#include "platform/sdl/gamepad.h"

#include <SDL.h>

#include <vector>

namespace platform {

namespace {

std::vector<SDL_GameController*> openPads;

}  // namespace

void openGamepad(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    // A device index shifts as controllers come and go, while the instance id stays with one
    // connection, so duplicates are found by id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : openPads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
            return;  // already open (SDL reports pads present at start-up as added)
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad != nullptr)
        openPads.push_back(pad);
}

// Takes the instance id, not the device index that openGamepad takes; an id that isn't in the list
// changes nothing.
void closeGamepad(int instanceId)
{
    for (size_t i = 0; i < openPads.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(openPads[i])) == instanceId) {
            SDL_GameControllerClose(openPads[i]);
            openPads.erase(openPads.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the later entries down, so the loop must not go on with its old
            // index.
            return;
        }
    }
}

void closeAllGamepads()
{
    for (SDL_GameController* pad : openPads)
        SDL_GameControllerClose(pad);
    openPads.clear();
}

void readGamepads(uint8_t keys[256])
{
    for (SDL_GameController* pad : openPads) {
        PadState state;
        state.up = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
        state.down = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
        state.left = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
        state.right = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
        state.a = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
        state.b = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B) != 0;
        state.start = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START) != 0;
        state.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        state.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        // Each controller adds to the same table, so several can play at once.
        addPadKeys(state, keys);
    }
}

PadPointer readGamepadPointer()
{
    PadPointer pointer;
    for (SDL_GameController* pad : openPads) {
        // Steps add up over the controllers; addGamepadPointer keeps the resulting position inside
        // the window.
        pointer.dx += padPointerStep(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
        pointer.dy += padPointerStep(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        pointer.button =
            pointer.button || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) != 0;
    }
    return pointer;
}

}  // namespace platform
