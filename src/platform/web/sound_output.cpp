// Sound through Web Audio: a script processor on the page pulls the mixing
// passes. Browsers start audio only after a gesture, so the output starts at
// the first click or key; until then the game runs silent, as without a
// sound device.
#include <emscripten.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/backend.h"

namespace platform {

namespace {

std::vector<float> mixBuffer;
bool outputOpen = false;

EM_JS(void, startAudioOnFirstGesture, (int rate, int frames), {
    const start = () => {
        window.removeEventListener('pointerdown', start, true);
        window.removeEventListener('keydown', start, true);
        if (Module['audioContext'])
            return;
        const context = new AudioContext({sampleRate: rate, latencyHint: 'interactive'});
        const node = context.createScriptProcessor(frames, 0, 2);
        node.onaudioprocess = (event) => {
            const output = event.outputBuffer;
            const count = output.length;
            const at = Module['_web_mix_pass'](count) >> 2;
            const left = output.getChannelData(0);
            const right = output.getChannelData(1);
            for (let i = 0; i < count; ++i) {
                left[i] = HEAPF32[at + 2 * i];
                right[i] = HEAPF32[at + 2 * i + 1];
            }
        };
        node.connect(context.destination);
        context.resume();
        Module['audioContext'] = context;
    };
    window.addEventListener('pointerdown', start, true);
    window.addEventListener('keydown', start, true);
});

EM_JS(void, stopAudio, (), {
    if (Module['audioContext'])
        Module['audioContext'].close();
    Module['audioContext'] = null;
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
    mixBuffer.resize(static_cast<size_t>(frameCount) * DeviceChannels);
    runMixPass(mixBuffer.data(), static_cast<size_t>(frameCount));
    return mixBuffer.data();
}
