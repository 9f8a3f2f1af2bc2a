// The real window: SDL video and events, full screen and back, game
// controllers, keyboard and mouse, and the tick loop paced on a steady clock.
#include "platform/window.h"

#include "lib/keys/keynames.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/window_record.h"
#include "platform/sdl/x11_errors.h"

#include <chrono>
#include <cstring>
#include <string>

namespace platform {

WindowRecord windowRecord;

namespace {

// A tick this late shows no frame with --vsync (see presentWithRenderer).
constexpr auto VsyncLateness = std::chrono::milliseconds(2);

void setIcon()
{
    std::vector<uint8_t> bytes;
    DecodedImage icon;
    if (!readDataFile("icon\\gloamhall-32.png", 1 << 20, bytes) || !decodeImage(bytes.data(), bytes.size(), icon))
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.argb.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(windowRecord.window, surface);
    SDL_FreeSurface(surface);
}

// SDL falls back to an invisible off-screen driver when no display answers;
// a window nobody can see is no window, unless that driver was asked for.
bool displayAnswered()
{
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver != "offscreen" && driver != "dummy") || SDL_getenv("SDL_VIDEODRIVER") != nullptr)
        return true;
    const char* display = SDL_getenv("DISPLAY");
    showMessage(std::string("Cannot open a window: no display answered (DISPLAY=") +
                    (display != nullptr ? display : "unset") + "); use --headless to run without one",
                "Gloamhall-Demo");
    return false;
}

// The picture's way to the screen: the renderer with --vsync when there is
// one, else the window's surface.
bool openPresentation(bool vsync)
{
    if (vsync && openVsyncRenderer())
        return true;
    if (SDL_GetWindowSurface(windowRecord.window) != nullptr)
        return true;
    warn(std::string("window: the picture cannot be shown: ") + SDL_GetError());
    showMessage("CreateDevice() - FAILED", "");
    return false;
}

}  // namespace

void closeWindow()
{
    closeAllGamepads();
    closeRenderer();
    if (windowRecord.window != nullptr)
        SDL_DestroyWindow(windowRecord.window);
    windowRecord = WindowRecord{};
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
}

bool openWindow(const WindowOptions& options)
{
    // The window's own surface needs no GL context behind it (see present.cpp).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    passMessagesToClosedWindows();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        showMessage(std::string("Cannot open a window: ") + SDL_GetError(), "Gloamhall-Demo");
        return false;
    }
    if (!displayAnswered()) {
        closeWindow();
        return false;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int width = options.windowWidth, height = options.windowHeight;
    holdWindowToScreen(width, height);
    windowRecord.window =
        SDL_CreateWindow("Gloamhall-Demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (windowRecord.window == nullptr) {
        showMessage(std::string("Cannot open a window: ") + SDL_GetError(), "Gloamhall-Demo");
        closeWindow();
        return false;
    }
    windowRecord.scaleMode = scaleModeNamed(options.scale);
    windowRecord.linearFilter = options.filter == "linear";
    windowRecord.fullscreen = options.fullscreen;
    windowRecord.windowedWidth = width;
    windowRecord.windowedHeight = height;
    windowRecord.bindings = options.bindings;
    windowRecord.pauseOnFocusLoss = options.pauseOnFocusLoss;
    if (!openPresentation(options.vsync)) {
        closeWindow();
        return false;
    }
    windowRecord.focused = (SDL_GetWindowFlags(windowRecord.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    setIcon();
    // A missing or broken controller layer leaves the keyboard and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        warn(std::string("window: no game controllers: ") + SDL_GetError());
    return true;
}

namespace {

// Desktop full screen and back. Leaving it gives the window back the size it
// had, unless it was maximised (the window manager then restores it).
void toggleFullscreen()
{
    SDL_Window* window = windowRecord.window;
    if (!windowRecord.fullscreen) {
        SDL_GetWindowSize(window, &windowRecord.windowedWidth, &windowRecord.windowedHeight);
        windowRecord.windowedMaximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
            windowRecord.fullscreen = true;
    } else if (SDL_SetWindowFullscreen(window, 0) == 0) {
        windowRecord.fullscreen = false;
        if (!windowRecord.windowedMaximised)
            SDL_SetWindowSize(window, windowRecord.windowedWidth, windowRecord.windowedHeight);
    }
    windowRecord.repaint = true;
}

// The window's own keys: Alt+Enter (either Enter) and F11 for full screen,
// F12 for a screenshot. The Enter of Alt+Enter never reaches the game, so it
// confirms nothing.
void handleKeyDown(const SDL_KeyboardEvent& key)
{
    if (key.repeat != 0)
        return;
    latchKey(windowRecord.input, keyCodeForScancode(key.keysym.scancode), true);
    if (handleComfortKey(key))
        return;
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (enter && (key.keysym.mod & KMOD_ALT) != 0) {
        windowRecord.swallowedScancode = key.keysym.scancode;
        toggleFullscreen();
        return;
    }
    if (sym == SDLK_F11) {
        toggleFullscreen();
    } else if (sym == SDLK_F12) {
        saveScreenshot(windowRecord.shownFrame);
    }
}

void handleWindowEvent(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_CLOSE)
        windowRecord.closed = true;
    else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        windowRecord.focused = true;
    else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        windowRecord.focused = false;
        releaseLatched(windowRecord.input);
    }
    else
        windowRecord.repaint = true;  // exposed, resized, restored, ...
}

void handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        windowRecord.closed = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        handleKeyDown(event.key);
        break;
    case SDL_MOUSEMOTION:
        latchPointer(windowRecord.input, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            latchButton(windowRecord.input, event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        break;
    case SDL_KEYUP:
        latchKey(windowRecord.input, keyCodeForScancode(event.key.keysym.scancode), false);
        if (event.key.keysym.scancode == windowRecord.swallowedScancode)
            windowRecord.swallowedScancode = -1;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        openGamepad(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeGamepad(event.cdevice.which);
        break;
    case SDL_RENDER_DEVICE_RESET:  // the renderer's texture is gone: make both anew
        closeRenderer();
        if (!openVsyncRenderer() && SDL_GetWindowSurface(windowRecord.window) == nullptr)
            windowRecord.closed = true;
        windowRecord.repaint = true;
        break;
    default:
        break;
    }
}

// Handles events until the tick is due or the window is closed, asleep in
// between (also while the window is minimised or hidden).
void waitForTick(std::chrono::steady_clock::time_point due)
{
    SDL_Event event;
    while (!windowRecord.closed) {
        const auto left = due - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            break;
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) != 0)
            handleEvent(event);
    }
    while (!windowRecord.closed && SDL_PollEvent(&event) != 0)
        handleEvent(event);
}

}  // namespace

void runWindowed(const TickStep& step)
{
    if (windowRecord.window == nullptr)
        return;
    auto due = std::chrono::steady_clock::now();
    while (!windowRecord.closed) {
        waitForTick(due);
        if (windowRecord.closed)
            break;
        if (pausedForFocus()) {
            due = std::chrono::steady_clock::now() + TickPeriod;
            continue;
        }
        const auto started = std::chrono::steady_clock::now();
        windowRecord.tickOnTime = started - due < VsyncLateness;
        const bool runGoesOn = step();
        noteTickTime(started, std::chrono::steady_clock::now());
        showAgainIfDisturbed();
        if (!runGoesOn)
            break;
        due = windowReplaying ? std::chrono::steady_clock::now() : nextTickDue(due, std::chrono::steady_clock::now());
    }
    rememberClosingWindowSize();
    closeWindow();
}

namespace windowed {

bool closeRequested()
{
    SDL_Event event;
    while (!windowRecord.closed && SDL_PollEvent(&event) != 0)
        handleEvent(event);
    return windowRecord.closed;
}

void readKeyboard(uint8_t keys[256])
{
    std::memset(keys, 0, 256);
    if (windowRecord.window == nullptr || !windowRecord.focused)
        return;
    pollLatchedKeys(windowRecord.input, keys);
    const int swallowed = keyCodeForScancode(windowRecord.swallowedScancode);
    if (swallowed >= 0 && swallowed < 256)
        keys[swallowed] = 0;
    applyKeyBindings(windowRecord.bindings, keys);
    readGamepads(keys);
}

void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    clientX = clientY = 0;
    leftDown = false;
    if (windowRecord.window == nullptr)
        return;
    int32_t x = 0, y = 0;
    bool down = false;
    pollLatchedPointer(windowRecord.input, x, y, down);
    const int32_t beforePadX = x, beforePadY = y;
    bool padButton = false;
    addGamepadPointer(x, y, padButton);
    if (x != beforePadX || y != beforePadY)
        latchPointer(windowRecord.input, x, y);  // the warp's motion event comes later
    WindowGeometry geometry;
    geometry.mode = windowRecord.scaleMode;
    SDL_GetWindowSize(windowRecord.window, &geometry.windowWidth, &geometry.windowHeight);
    if (windowRecord.renderer != nullptr)
        SDL_GetRendererOutputSize(windowRecord.renderer, &geometry.outputWidth, &geometry.outputHeight);
    else
        SDL_GetWindowSizeInPixels(windowRecord.window, &geometry.outputWidth, &geometry.outputHeight);
    const PicturePoint point = cursorInPicture(geometry, BackBufferWidth, BackBufferHeight, x, y);
    clientX = point.x;
    clientY = point.y;
    leftDown = down || padButton;
}

}  // namespace windowed

}  // namespace platform
