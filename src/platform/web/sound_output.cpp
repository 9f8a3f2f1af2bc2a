// Sound through Web Audio: an AudioWorklet on the page plays stereo frames
// from a ring buffer of its own, and asks the page for more as it drains;
// the page answers with the mixing passes, run here on the main thread and
// posted to it (no shared memory, so no special server headers). The asks
// come as messages, which a hidden tab still gets, so the sound runs on
// without a gap while the tab is in the background. Browsers start audio
// only after a user activation: the output starts at the first pointerup,
// touchend or key, which every mobile browser counts as one; until then the
// game runs silent, as without a sound device.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/backend.h"

namespace platform {

namespace {

std::vector<float> mixBuffer;
bool outputOpen = false;
bool outputMuted = false;
bool outputPaused = false;  // the voices stay where they are

EM_JS(void, startAudioOnFirstGesture, (int rate, int frames), {
    const gestures = ['pointerup', 'touchend', 'keydown'];
    const stopListening = () => gestures.forEach((name) => window.removeEventListener(name, start, true));
    const feed = (node, asked) => {
        // No pass runs while a file a voice reads is still on its way.
        for (let left = asked; left > 0; left -= frames) {
            const samples = new Float32Array(frames * 2);
            if (!Module['dataWaiting']) {
                const at = Module['_web_mix_pass'](frames) >> 2;  // before HEAPF32: a pass may grow the memory
                samples.set(HEAPF32.subarray(at, at + frames * 2));
            }
            node.port.postMessage(samples, [samples.buffer]);
        }
    };
    const start = () => {
        let context = Module['audioContext'];
        if (!context) {
            context = new AudioContext({sampleRate: rate, latencyHint: 'interactive'});
            Module['audioContext'] = context;
            context.audioWorklet.addModule('gloamhall-audio.js').then(() => {
                const node = new AudioWorkletNode(context, 'gloamhall-output',
                                                  {numberOfInputs: 0, outputChannelCount: [2],
                                                   processorOptions: {passFrames: frames}});
                node.port.onmessage = (event) => {
                    Module['audioProcessed'] = event.data.processed;
                    feed(node, event.data.asked);
                };
                node.connect(context.destination);
                Module['audioNode'] = node;
            }, (error) => console.warn(`gloamhall: no sound (${error.message})`));
        }
        context.resume().then(() => {
            if (context.state === 'running')
                stopListening();
        }, () => {});
    };
    gestures.forEach((name) => window.addEventListener(name, start, true));
});

EM_JS(void, stopAudio, (), {
    if (Module['audioContext'])
        Module['audioContext'].close();
    Module['audioContext'] = null;
    Module['audioNode'] = null;
});

}  // namespace

bool openSoundDevice()
{
    if (activeBackend == Backend::Headless)
        return false;
    startAudioOnFirstGesture(static_cast<int>(DeviceRate), DeviceBufferFrames);
    outputOpen = true;
    return true;
}

void setSoundOutputMuted(bool muted) { outputMuted = muted; }

bool soundOutputMuted() { return outputMuted; }

void setSoundOutputPaused(bool paused) { outputPaused = paused; }

void closeSoundDevice()
{
    if (!outputOpen)
        return;
    stopAudio();
    outputOpen = false;
    forgetMixPasses();
}

}  // namespace platform

// One mixing pass of frameCount stereo frames; returns where they are.
extern "C" EMSCRIPTEN_KEEPALIVE float* web_mix_pass(int frameCount)
{
    using namespace platform;
    mixBuffer.assign(static_cast<size_t>(frameCount) * DeviceChannels, 0.0f);
    if (!outputPaused)
        runMixPass(mixBuffer.data(), static_cast<size_t>(frameCount));
    if (outputMuted)
        std::fill(mixBuffer.begin(), mixBuffer.end(), 0.0f);
    return mixBuffer.data();
}

// M: the output plays silence, or sound again.
extern "C" EMSCRIPTEN_KEEPALIVE void web_toggle_mute()
{
    using namespace platform;
    setSoundOutputMuted(!soundOutputMuted());
}
