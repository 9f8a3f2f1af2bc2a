// Frames onto the page's canvas: each presented frame is turned into the
// canvas's RGBA bytes (opaque, as the window shows it), and the latest one
// is put on the canvas once per animation frame.
#include <emscripten.h>

#include <cstdint>


#include "platform/backend.h"
#include "platform/web/web_record.h"

namespace platform {

namespace {

// The ImageData is a view of the wasm memory; it is made anew only when the
// memory grew (and with it its buffer changed).
EM_JS(void, putCanvasFrame, (const uint8_t* rgba, int width, int height), {
    const canvas = document.getElementById('canvas');
    const bytes = width * height * 4;
    let frame = Module['canvasFrame'];
    if (!frame || frame.data.buffer !== HEAPU8.buffer || frame.data.byteOffset !== rgba) {
        frame = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, bytes), width, height);
        Module['canvasFrame'] = frame;
        Module['canvasContext'] = canvas.getContext('2d', {alpha: false});
    }
    Module['canvasContext'].putImageData(frame, 0, 0);
});

}  // namespace

void putWaitingFrame()
{
    if (!webRecord.frameWaiting)
        return;
    putCanvasFrame(webRecord.frameRgba.data(), BackBufferWidth, BackBufferHeight);
    webRecord.frameWaiting = false;
}

namespace windowed {

void presentFrame(const uint32_t* argb, int width, int height)
{
    if (width != BackBufferWidth || height != BackBufferHeight || argb == nullptr)
        return;
    uint8_t* out = webRecord.frameRgba.data();
    const size_t count = size_t{BackBufferWidth} * BackBufferHeight;
    for (size_t i = 0; i < count; ++i, out += 4) {
        const uint32_t pixel = argb[i];
        out[0] = static_cast<uint8_t>(pixel >> 16);
        out[1] = static_cast<uint8_t>(pixel >> 8);
        out[2] = static_cast<uint8_t>(pixel);
        out[3] = 0xFF;
    }
    webRecord.frameWaiting = true;
}

}  // namespace windowed

}  // namespace platform
