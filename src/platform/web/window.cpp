// The page as the game's window: the canvas placed in the page with its
// aspect kept, full screen, messages, and the tick loop on the browser's
// animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/image_batch.h"
#include "platform/web/web_record.h"
#include "platform/window.h"

namespace platform {

WebRecord webRecord;

namespace {

// The canvas keeps the picture's own size; CSS scales it to the view
// rectangle, which lies on whole device pixels so that it stays crisp.
EM_JS(void, placeCanvas, (double left, double top, double width, double height, int linear), {
    const canvas = document.getElementById('canvas');
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.imageRendering = linear ? 'auto' : 'pixelated';
});

EM_JS(int, pageAsksForStepping, (), { return Module['stepByHand'] ? 1 : 0; });

EM_JS(void, pageToggleFullscreen, (), {
    if (window.gloamhallToggleFullscreen)
        window.gloamhallToggleFullscreen();
});

// Whether a file the game holds open is still on its way (the page fetches
// sounds behind the running game): the next tick then waits, with the
// page's spinner, and no mixing pass reads the file meanwhile.
EM_JS(int, pageWaitsForData, (), {
    const pending = Module['pendingFiles'];
    let waiting = false;
    if (pending && pending.size > 0)
        waiting = FS.streams.some((stream) => stream && pending.has(stream.path));
    if (waiting !== Boolean(Module['dataWaiting'])) {
        Module['dataWaiting'] = waiting;
        document.getElementById('waiting').hidden = !waiting;
    }
    return waiting ? 1 : 0;
});

EM_JS(void, pageNoteTicks, (int count, double milliseconds), {
    if (window.gloamhallNoteTicks)
        window.gloamhallNoteTicks(count, milliseconds);
});

EM_JS(void, pageShowMessage, (const char* text), {
    const box = document.getElementById('messages');
    const line = document.createElement('p');
    line.textContent = UTF8ToString(text);
    box.appendChild(line);
    box.hidden = false;
});

bool linearFilter = false;
constexpr int ReplayTicksPerFrame = 200;

void layOutPage()
{
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#stage", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    WindowGeometry& geometry = webRecord.geometry;
    geometry.windowWidth = static_cast<int>(cssWidth);
    geometry.windowHeight = static_cast<int>(cssHeight);
    geometry.outputWidth = static_cast<int>(std::lround(cssWidth * ratio));
    geometry.outputHeight = static_cast<int>(std::lround(cssHeight * ratio));
    geometry.mode = webRecord.scaleMode;
    const ViewRect view =
        viewRect(geometry.outputWidth, geometry.outputHeight, BackBufferWidth, BackBufferHeight, geometry.mode);
    placeCanvas(view.x / ratio, view.y / ratio, view.width / ratio, view.height / ratio, linearFilter ? 1 : 0);
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*)
{
    layOutPage();
    return EM_FALSE;
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    webRecord.hidden = event->hidden != 0;
    if (webRecord.hidden)
        releaseAllInput();
    return EM_FALSE;
}

// Runs up to count ticks, fewer when one leaves the game waiting for a
// file; returns how many ran.
int runTicks(int count)
{
    bool runOver = false;
    int ran = 0;
    const double start = emscripten_get_now();
    const bool replaying = windowReplaying;
    while (ran < count && !runOver && pageWaitsForData() == 0 && windowReplaying == replaying) {
        runOver = !webRecord.step();
        ++ran;
    }
    pageNoteTicks(ran, emscripten_get_now() - start);
    putWaitingFrame();
    if (runOver)
        closeWindow();
    return ran;
}

bool pausedForFocus()
{
    const bool pause = webRecord.pauseOnFocusLoss && !webRecord.focused;
    if (pause != webRecord.pausedForFocus)
        setSoundOutputPaused(pause);
    webRecord.pausedForFocus = pause;
    return pause;
}

// What each animation frame spends, after its ticks, on the pictures the
// boot decodes ahead while the logo shows (the browser has no threads for
// it): the loading tick then finds them decoded and holds the page briefly.
constexpr double DecodeAheadPerFrameMs = 6;

void onAnimationFrame()
{
    const bool paused = webRecord.hidden || webRecord.steppedByHand || saveStorageBusy() || pausedForFocus() ||
                        pageWaitsForData() != 0;
    // The script of --resume replays as fast as it goes, a burst a frame.
    if (windowReplaying && !paused)
        runTicks(ReplayTicksPerFrame);
    else
        runTicks(ticksDue(webRecord.pacer, emscripten_get_now(), paused));
    continueDecodingAhead(DecodeAheadPerFrameMs);
}

}  // namespace

void toggleFullscreen() { pageToggleFullscreen(); }

bool openWindow(const WindowOptions& options)
{
    webRecord.scaleMode = scaleModeNamed(options.scale);
    linearFilter = options.filter == "linear";
    webRecord.pauseOnFocusLoss = options.pauseOnFocusLoss;
    webRecord.steppedByHand = pageAsksForStepping() != 0;
    webRecord.frameRgba.assign(size_t{BackBufferWidth} * BackBufferHeight * 4, 0);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    listenForInput();
    layOutPage();
    webRecord.open = true;
    return true;
}

// The browser calls the loop; this returns to it at once and never comes
// back to the caller, whose stack the loop keeps using.
void runWindowed(const TickStep& step)
{
    if (!webRecord.open)
        return;
    webRecord.step = step;
    emscripten_set_main_loop(onAnimationFrame, 0, EM_TRUE);
}

void closeWindow()
{
    if (!webRecord.open)
        return;
    emscripten_cancel_main_loop();
    webRecord.open = false;
}

namespace windowed {

bool presentationWasReset() { return false; }

// The browser closes the page itself, whatever the game is doing.
bool closeRequested() { return false; }

void showMessageBox(const std::string& text, const std::string&) { pageShowMessage(text.c_str()); }

}  // namespace windowed

}  // namespace platform

// Runs ticks at once, with the input the page holds, and shows the last
// frame: the page steps the game by hand with it (tests, bug reports).
// Fewer when a tick waits for a file still on its way; -1 while the game
// has no window (not yet, or no more).
extern "C" EMSCRIPTEN_KEEPALIVE int web_step_ticks(int count)
{
    if (!platform::webRecord.open)
        return -1;
    return platform::runTicks(count);
}
