// Showing the game's frames: through the window's own surface (one copy, no
// GL context, which costs a whole core on machines without a GPU), or with
// --vsync through a renderer that waits for the display.
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/window_record.h"

#include <cstring>
#include <string>

namespace platform {

bool openVsyncRenderer()
{
    SDL_Window* window = windowRecord.window;
    windowRecord.renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (windowRecord.renderer != nullptr)
        windowRecord.texture = SDL_CreateTexture(windowRecord.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, BackBufferWidth, BackBufferHeight);
    if (windowRecord.texture == nullptr) {
        warn(std::string("window: --vsync needs an accelerated renderer, showing without it: ") + SDL_GetError());
        closeRenderer();
        return false;
    }
    SDL_SetTextureBlendMode(windowRecord.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(windowRecord.texture,
                            windowRecord.linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return true;
}

void closeRenderer()
{
    if (windowRecord.texture != nullptr)
        SDL_DestroyTexture(windowRecord.texture);
    if (windowRecord.renderer != nullptr)
        SDL_DestroyRenderer(windowRecord.renderer);
    windowRecord.texture = nullptr;
    windowRecord.renderer = nullptr;
}

namespace {

// Keeps the frame as the one the window is to show; true while the window
// does not show it yet (a new frame, or a window disturbed since).
bool needsShowing(const uint32_t* argb)
{
    const size_t pixelCount = size_t{BackBufferWidth} * BackBufferHeight;
    std::vector<uint32_t>& kept = windowRecord.shownFrame;
    if (argb != kept.data() && (kept.size() != pixelCount || std::memcmp(kept.data(), argb, pixelCount * 4) != 0)) {
        kept.assign(argb, argb + pixelCount);
        windowRecord.repaint = true;
    }
    return windowRecord.repaint;
}

// The renderer's present waits for the display's next refresh. A tick that
// started late shows nothing, so the waits never push the ticks off their
// 15 ms schedule; the frame waits for the next tick on time.
void presentWithRenderer(const uint32_t* argb)
{
    if (!needsShowing(argb) || !windowRecord.tickOnTime)
        return;
    windowRecord.repaint = false;
    SDL_Renderer* renderer = windowRecord.renderer;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const ViewRect view = viewRect(outputWidth, outputHeight, BackBufferWidth, BackBufferHeight, windowRecord.scaleMode);
    SDL_UpdateTexture(windowRecord.texture, nullptr, argb, BackBufferWidth * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect place{view.x, view.y, view.width, view.height};
    SDL_RenderCopy(renderer, windowRecord.texture, nullptr, &place);
    drawOverlay(nullptr, renderer);
    SDL_RenderPresent(renderer);
}

void fillBars(SDL_Surface* target, const ViewRect& view)
{
    const SDL_Rect bars[] = {{0, 0, target->w, view.y},
                             {0, view.y + view.height, target->w, target->h - view.y - view.height},
                             {0, view.y, view.x, view.height},
                             {view.x + view.width, view.y, target->w - view.x - view.width, view.height}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(target, &bar, SDL_MapRGB(target->format, 0, 0, 0));
}

// The frame into the window's surface: black bars around the view, the
// picture copied at its own size, else stretched.
void presentToSurface(const uint32_t* argb)
{
    SDL_Surface* target = SDL_GetWindowSurface(windowRecord.window);
    if (target == nullptr || target->format->BytesPerPixel != 4 || !needsShowing(argb))
        return;
    windowRecord.repaint = false;
    const ViewRect view = viewRect(target->w, target->h, BackBufferWidth, BackBufferHeight, windowRecord.scaleMode);
    fillBars(target, view);
    if (!windowRecord.linearFilter && (view.width != BackBufferWidth || view.height != BackBufferHeight)) {
        if (SDL_LockSurface(target) == 0) {
            stretchNearest(argb, BackBufferWidth, BackBufferHeight, static_cast<uint32_t*>(target->pixels),
                           target->pitch / 4, view);
            SDL_UnlockSurface(target);
        }
        drawOverlay(target, nullptr);
        SDL_UpdateWindowSurface(windowRecord.window);
        return;
    }
    // The frame's bytes read in the window's own 32-bit format (the alpha byte is not shown).
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), BackBufferWidth,
                                                            BackBufferHeight, 32, BackBufferWidth * 4,
                                                            target->format->format);
    if (frame == nullptr)
        return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Rect place{view.x, view.y, view.width, view.height};
    if (view.width == BackBufferWidth && view.height == BackBufferHeight)
        SDL_BlitSurface(frame, nullptr, target, &place);
    else
        SDL_SoftStretchLinear(frame, nullptr, target, &place);
    SDL_FreeSurface(frame);
    drawOverlay(target, nullptr);
    SDL_UpdateWindowSurface(windowRecord.window);
}

}  // namespace

namespace windowed {

void presentFrame(const uint32_t* argb, int width, int height)
{
    if (windowRecord.window == nullptr || width != BackBufferWidth || height != BackBufferHeight)
        return;
    // Nobody sees a minimised or hidden window, nor the frames of a replay
    // flying by: the frame is only kept, to be shown when the window shows
    // again or the replay ends.
    if (windowReplaying ||
        (SDL_GetWindowFlags(windowRecord.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
        needsShowing(argb);
        windowRecord.repaint = true;
        return;
    }
    if (windowRecord.renderer != nullptr)
        presentWithRenderer(argb);
    else
        presentToSurface(argb);
}

// Neither the window surface nor the streaming texture (filled anew with
// every frame) holds anything the game must restore.
bool presentationWasReset() { return false; }

}  // namespace windowed

void showAgainIfDisturbed()
{
    if (windowRecord.repaint && !windowRecord.shownFrame.empty())
        windowed::presentFrame(windowRecord.shownFrame.data(), BackBufferWidth, BackBufferHeight);
}

}  // namespace platform
