#include "gfx/device.h"

#include "audio/sound.h"
#include "gfx/draw_log.h"
#include "gfx/frame_memory.h"
#include "gfx/raster.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/platform.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t SwapEffectDiscard = 1;
constexpr uint32_t PresentIntervalOne = 1;
constexpr uint32_t QuadBufferBytes = 3584;

void fillPresentParams()
{
    presentParams = PresentParams{};
    presentParams.backBufferWidth = BackBufferWidth;
    presentParams.backBufferHeight = BackBufferHeight;
    presentParams.backBufferFormat = FormatA8R8G8B8;
    presentParams.backBufferCount = 1;
    presentParams.swapEffect = SwapEffectDiscard;
    presentParams.windowed = 1;
    presentParams.autoDepthStencilFormat = FormatUnknown;
    presentParams.presentationInterval = PresentIntervalOne;
}

// The software device is its back buffer; creation fails only when that
// memory cannot be had.
bool createDevice()
{
    try {
        backBufferPixels();
    } catch (const std::bad_alloc&) {
        return false;
    }
    gfxDevice.created = true;
    return true;
}

}  // namespace

bool initGraphics()
{
    fillPresentParams();
    if (!createDevice()) {
        presentParams.autoDepthStencilFormat = FormatD32;
        if (!createDevice()) {
            platform::showMessage("CreateDevice() - FAILED", "");
            return false;
        }
    }
    applyRenderState();
    createTextFont();
    initInputDevices();
    initSound();
    return true;
}

void applyRenderState()
{
    quadBuffer.created = true;
    quadBuffer.sizeBytes = QuadBufferBytes;
    gfxDevice.destBlend = BlendInvSrcAlpha;
}

void createTextFont()
{
    forgetLastFrame();  // the texts of the last frame were drawn with the old face
    textFont.height = TextFontHeight;
    textFont.width = TextFontWidth;
    textFont.weight = TextFontWeight;
    textFont.created = openTextFace(textFont.height, textFont.weight);
}

static void releaseTextFont()
{
    forgetLastFrame();
    textFont.created = false;
}

// The software device has nothing to rebuild after the window's presentation
// was reset; the quad buffer and the font are made anew as after a reset.
void restoreDevice()
{
    releaseTextFont();
    quadBuffer = QuadBuffer{};
    applyRenderState();
    createTextFont();
}

void releaseGraphics()
{
    gfxDevice.created = false;
    gfxDevice.sceneOpen = false;
    quadBuffer = QuadBuffer{};
    releaseTextFont();
}

// A frame that repeats the last one's draws is neither cleared, drawn nor
// shown again (frame_memory.h); it still counts as presented.
void beginFrame()
{
    if (!startFrameDraws())
        clearBackBuffer();
    gfxDevice.sceneOpen = true;
}

void endFrame()
{
    gfxDevice.sceneOpen = false;
    if (!finishFrameDraws())
        platform::presentFrame(backBufferPixels(), BackBufferWidth, BackBufferHeight);
    ++gfxDevice.presentCount;
}

void drawText(const char16_t* text, int32_t count, const TextRect& rect, uint32_t format, uint32_t colour)
{
    if (text == nullptr)
        return;
    std::u16string units = drawnUnits(text, count);
    logTextDraw(units, rect, format, colour);
    drawTextRemembered(std::move(units), rect, format, colour);
}
