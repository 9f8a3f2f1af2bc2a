#include "gfx/frame_memory.h"

#include "gfx/text.h"

#include <cstring>

FrameMemory frameMemory;

namespace {

bool sameDraw(const FrameDraw& a, const FrameDraw& b)
{
    return a.texture == b.texture && std::memcmp(a.quad.data(), b.quad.data(), sizeof(a.quad)) == 0 &&
           a.mode == b.mode && a.text == b.text && std::memcmp(&a.rect, &b.rect, sizeof(a.rect)) == 0 &&
           a.format == b.format && a.colour == b.colour;
}

void drawNow(const FrameDraw& draw)
{
    if (draw.texture != nullptr)
        rasteriseQuadNow(draw.quad, *draw.texture, draw.mode);
    else
        drawTextNow(draw.text.c_str(), static_cast<int32_t>(draw.text.size()), draw.rect, draw.format, draw.colour);
}

// The open frame departs from the last one (at departing, when a draw does):
// clear and draw what it has drawn so far, from here on drawing as it goes.
// A frame whose first draw covers the whole buffer opaquely needs no clear.
void catchUp(const FrameDraw* departing)
{
    frameMemory.repeating = false;
    frameMemory.holdsShown = false;
    const FrameDraw* first = frameMemory.current.empty() ? departing : &frameMemory.current.front();
    const bool coversAll =
        first != nullptr && first->texture != nullptr && quadCoversBackBuffer(first->quad, *first->texture, first->mode);
    if (!coversAll)
        clearBackBuffer();
    for (const FrameDraw& draw : frameMemory.current)
        drawNow(draw);
}

}  // namespace

bool startFrameDraws()
{
    if (!backBufferSized())
        forgetLastFrame();  // a buffer sized anew holds no frame
    backBufferPixels();
    frameMemory.current.clear();
    frameMemory.currentWhole = true;
    frameMemory.repeating = frameMemory.holdsShown;
    return frameMemory.repeating;
}

namespace {

// True when the draw repeats the last frame so far and is not drawn now.
bool repeatsLastFrame(const FrameDraw& draw)
{
    if (!gfxDevice.sceneOpen) {
        frameMemory.holdsShown = false;
        return false;
    }
    const size_t index = frameMemory.current.size();
    const bool repeats =
        frameMemory.repeating && index < frameMemory.shown.size() && sameDraw(frameMemory.shown[index], draw);
    if (frameMemory.repeating && !repeats)
        catchUp(&draw);
    frameMemory.current.push_back(draw);
    return repeats;
}

void drawRemembered(const FrameDraw& draw)
{
    if (!repeatsLastFrame(draw))
        drawNow(draw);
}

}  // namespace

void drawQuadRemembered(const std::array<QuadVertex, 4>& quad, const Texture& texture, BlendMode mode)
{
    FrameDraw draw;
    draw.texture = &texture;
    draw.quad = quad;
    draw.mode = mode;
    drawRemembered(draw);
}

void drawTextRemembered(std::u16string units, const TextRect& rect, uint32_t format, uint32_t colour)
{
    FrameDraw draw;
    draw.text = std::move(units);
    draw.rect = rect;
    draw.format = format;
    draw.colour = colour;
    drawRemembered(draw);
}

bool finishFrameDraws()
{
    const bool unchanged = frameMemory.repeating && frameMemory.current.size() == frameMemory.shown.size();
    if (frameMemory.repeating && !unchanged)
        catchUp(nullptr);  // fewer draws than the last frame
    if (unchanged) {
        ++frameMemory.repeatedFrames;
    } else {
        frameMemory.shown.swap(frameMemory.current);
        frameMemory.holdsShown = frameMemory.currentWhole;
        if (!frameMemory.holdsShown)
            frameMemory.shown.clear();
    }
    frameMemory.current.clear();
    frameMemory.currentWhole = false;
    frameMemory.repeating = false;
    return unchanged;
}

// An open frame that has not drawn yet catches up first, while its textures
// and face are still there; the rest of it is drawn as it goes.
void forgetLastFrame()
{
    if (frameMemory.repeating)
        catchUp(nullptr);
    frameMemory.shown.clear();
    frameMemory.current.clear();
    frameMemory.currentWhole = false;
    frameMemory.holdsShown = false;
}
