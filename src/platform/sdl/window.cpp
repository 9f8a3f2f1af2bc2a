// The real window: SDL video and events, the picture scaled into the window,
// keyboard and mouse, and the tick loop paced on a steady clock.
#include "platform/sdl/window.h"

#include "platform/backend.h"
#include "platform/keynames.h"
#include "platform/platform.h"
#include "platform/sdl/view.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int PictureWidth = 959;
constexpr int PictureHeight = 539;
constexpr auto TickPeriod = std::chrono::milliseconds(15);

struct WindowRecord {
    SDL_Window* window = nullptr;
    ScaleMode scaleMode = ScaleMode::Aspect;
    bool linearFilter = false;
    bool focused = false;
    bool closed = false;
    bool repaint = true;               // the window needs the picture again
    std::vector<uint32_t> shownFrame;  // the frame on screen, to skip showing it again
};

WindowRecord windowRecord;

ViewRect currentView()
{
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(windowRecord.window, &width, &height);
    return viewRect(width, height, PictureWidth, PictureHeight, windowRecord.scaleMode);
}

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

void closeWindow()
{
    if (windowRecord.window != nullptr)
        SDL_DestroyWindow(windowRecord.window);
    windowRecord = WindowRecord{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Opens the window and its surface; on failure says why and closes again.
bool openWindow(const WindowOptions& options)
{
    // The picture is drawn by the game itself; the window's own surface shows it
    // with one copy, without a GL context (which on machines without a GPU
    // costs a whole core in software rendering).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        showMessage(std::string("Cannot open a window: ") + SDL_GetError(), "Gloamhall-Demo");
        return false;
    }
    // SDL falls back to an invisible off-screen driver when no display answers;
    // a window nobody can see is no window, unless that driver was asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* display = SDL_getenv("DISPLAY");
        showMessage(std::string("Cannot open a window: no display answered (DISPLAY=") +
                        (display != nullptr ? display : "unset") + "); use --headless to run without one",
                    "Gloamhall-Demo");
        closeWindow();
        return false;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    windowRecord.window = SDL_CreateWindow("Gloamhall-Demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           PictureWidth, PictureHeight, flags);
    if (windowRecord.window == nullptr) {
        showMessage(std::string("Cannot open a window: ") + SDL_GetError(), "Gloamhall-Demo");
        closeWindow();
        return false;
    }
    if (SDL_GetWindowSurface(windowRecord.window) == nullptr) {
        warn(std::string("window: the picture cannot be shown: ") + SDL_GetError());
        showMessage("CreateDevice() - FAILED", "");
        closeWindow();
        return false;
    }
    windowRecord.scaleMode = scaleModeNamed(options.scale);
    windowRecord.linearFilter = options.filter == "linear";
    windowRecord.focused = (SDL_GetWindowFlags(windowRecord.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    setIcon();
    return true;
}

void handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        windowRecord.closed = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            windowRecord.closed = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            windowRecord.focused = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            windowRecord.focused = false;
        else
            windowRecord.repaint = true;  // exposed, resized, restored, ...
        break;
    default:
        break;
    }
}

// Handles events until the tick is due or the window is closed, asleep in
// between.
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

int runWindowed(const WindowOptions& options, const std::function<void()>& tick)
{
    if (!openWindow(options))
        return 1;
    auto due = std::chrono::steady_clock::now();
    while (!windowRecord.closed && !quitRequested) {
        waitForTick(due);
        if (windowRecord.closed)
            break;
        tick();
        // Ticks are due on whole periods. When some have passed unrun, the latest
        // of them runs at once and the others are dropped, not made up.
        const auto now = std::chrono::steady_clock::now();
        due += TickPeriod;
        if (due < now)
            due += (now - due) / TickPeriod * TickPeriod;
    }
    closeWindow();
    return 0;
}

namespace sdl {

void readKeyboard(uint8_t keys[256])
{
    std::memset(keys, 0, 256);
    if (windowRecord.window == nullptr || !windowRecord.focused)
        return;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        const int code = state[scancode] ? keyCodeForScancode(scancode) : -1;
        if (code >= 0 && code < 256)
            keys[code] = 0x80;
    }
}

void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown)
{
    clientX = clientY = 0;
    leftDown = false;
    if (windowRecord.window == nullptr)
        return;
    int x = 0, y = 0, windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(windowRecord.window, &windowWidth, &windowHeight);
    SDL_GetWindowSizeInPixels(windowRecord.window, &outputWidth, &outputHeight);
    // Window coordinates to output pixels (they differ on high-density displays), then into the picture.
    const double scaleX = windowWidth > 0 ? double(outputWidth) / windowWidth : 1.0;
    const double scaleY = windowHeight > 0 ? double(outputHeight) / windowHeight : 1.0;
    int pictureX = 0, pictureY = 0;
    outputToPicture(currentView(), PictureWidth, PictureHeight, (x + 0.5) * scaleX, (y + 0.5) * scaleY, pictureX,
                    pictureY);
    clientX = pictureX;
    clientY = pictureY;
    leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
}

// The frame into the window's surface: black bars around the view, the
// picture copied row by row at its own size, else stretched.
void presentFrame(const uint32_t* argb, int width, int height)
{
    SDL_Surface* target = windowRecord.window != nullptr ? SDL_GetWindowSurface(windowRecord.window) : nullptr;
    if (target == nullptr || target->format->BytesPerPixel != 4 || width != PictureWidth || height != PictureHeight)
        return;
    // An unchanged frame in an undisturbed window is already on screen.
    const size_t pixelCount = size_t(width) * size_t(height);
    if (!windowRecord.repaint && windowRecord.shownFrame.size() == pixelCount &&
        std::memcmp(windowRecord.shownFrame.data(), argb, pixelCount * 4) == 0)
        return;
    windowRecord.shownFrame.assign(argb, argb + pixelCount);
    windowRecord.repaint = false;
    const ViewRect view = viewRect(target->w, target->h, PictureWidth, PictureHeight, windowRecord.scaleMode);
    const SDL_Rect bars[] = {{0, 0, target->w, view.y},
                             {0, view.y + view.height, target->w, target->h - view.y - view.height},
                             {0, view.y, view.x, view.height},
                             {view.x + view.width, view.y, target->w - view.x - view.width, view.height}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(target, &bar, SDL_MapRGB(target->format, 0, 0, 0));
    if (!windowRecord.linearFilter && (view.width != width || view.height != height)) {
        if (SDL_LockSurface(target) == 0) {
            stretchNearest(argb, width, height, static_cast<uint32_t*>(target->pixels), target->pitch / 4, view);
            SDL_UnlockSurface(target);
        }
        SDL_UpdateWindowSurface(windowRecord.window);
        return;
    }
    // The frame's bytes read in the window's own 32-bit format (the alpha byte is not shown).
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                            target->format->format);
    if (frame == nullptr)
        return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Rect place{view.x, view.y, view.width, view.height};
    if (view.width == width && view.height == height)
        SDL_BlitSurface(frame, nullptr, target, &place);
    else
        SDL_SoftStretchLinear(frame, nullptr, target, &place);
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(windowRecord.window);
}

// A window surface holds nothing that can be lost; the game's device state
// never needs restoring here.
bool presentationWasReset() { return false; }

}  // namespace sdl

}  // namespace platform
