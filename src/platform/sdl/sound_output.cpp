// The SDL audio device: its callback runs the mixing passes over the voices.
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

namespace {

SDL_AudioDeviceID outputDevice = 0;
std::atomic<bool> outputMuted = false;

// alsa-lib prints its own lines to standard error when there is no card;
// the game reports the missing output once itself. The library stays loaded,
// so SDL's later load of it shares the quiet handler.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsaErrors()
{
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr)
        return;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr)
        setHandler(ignoreAlsaError);
}

void audioCallback(void*, Uint8* stream, int length)
{
    runMixPass(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (sizeof(float) * DeviceChannels));
    if (outputMuted)
        std::memset(stream, 0, static_cast<size_t>(length));
}

}  // namespace

bool openSoundDevice()
{
    if (activeBackend == Backend::Headless)
        return false;
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Gloamhall-Demo");
    quietAlsaErrors();
    const auto silent = [] {
        warn(std::string("no sound output could be opened (") + SDL_GetError() + "); the game runs silent");
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent();
    SDL_AudioSpec wanted{};
    wanted.freq = DeviceRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = DeviceChannels;
    wanted.samples = DeviceBufferFrames;
    wanted.callback = audioCallback;
    // No allowed changes: SDL converts to whatever the hardware takes.
    outputDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (outputDevice == 0) {
        const bool result = silent();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    SDL_PauseAudioDevice(outputDevice, 0);
    return true;
}

void setSoundOutputMuted(bool muted) { outputMuted = muted; }

bool soundOutputMuted() { return outputMuted; }

void setSoundOutputPaused(bool paused)
{
    if (outputDevice != 0)
        SDL_PauseAudioDevice(outputDevice, paused ? 1 : 0);
}

void closeSoundDevice()
{
    if (outputDevice == 0)
        return;
    SDL_CloseAudioDevice(outputDevice);  // returns after the last callback
    outputDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    forgetMixPasses();
}

}  // namespace platform
