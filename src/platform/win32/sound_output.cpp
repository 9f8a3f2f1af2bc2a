// The sound output: WASAPI in shared mode, event-driven, 32-bit float
// stereo at the mixer's rate (the system converts to the device's own), on
// a thread of its own that fills what the device has room for with mixing
// passes. Any failure (no device, COM refused) leaves a silent game and one
// warning.
#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr REFERENCE_TIME BufferDuration = 400000;  // 40 ms in 100 ns units
// Bounds how late a change of pause is noticed: a stopped stream signals no room, so while paused
// only the stop event or this timeout wakes the thread.
constexpr DWORD LongestWaitMilliseconds = 200;

// Shared by the thread that opens the device and the output's own: the handles are made before the
// output's thread starts and closed only once it has ended.
struct OutputRecord {
    std::thread thread;
    HANDLE ready = nullptr;    // the device has room
    HANDLE stop = nullptr;     // the thread is to end
    HANDLE paused = nullptr;   // manual: set while paused
    std::atomic<bool> muted{false};
};
OutputRecord output;

template <typename Interface>
void release(Interface*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

WAVEFORMATEXTENSIBLE mixerFormat()
{
    WAVEFORMATEXTENSIBLE format{};
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.nChannels = DeviceChannels;
    format.Format.nSamplesPerSec = DeviceRate;
    format.Format.wBitsPerSample = 32;
    format.Format.nBlockAlign = DeviceChannels * 4;
    format.Format.nAvgBytesPerSec = DeviceRate * format.Format.nBlockAlign;
    // Counts only the bytes beyond the plain WAVEFORMATEX: 40 - 18 = 22.
    format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    format.Samples.wValidBitsPerSample = 32;
    format.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    format.SubFormat = KSDATAFORMAT_SUBTYPE_IEEE_FLOAT;
    return format;
}

struct Stream {
    IMMDevice* device = nullptr;
    IAudioClient* client = nullptr;
    IAudioRenderClient* render = nullptr;
    UINT32 bufferFrames = 0;

    ~Stream()
    {
        release(render);
        release(client);
        release(device);
    }
};

// Opens the default output; what failed, or an empty text.
std::string openStream(Stream& stream)
{
    IMMDeviceEnumerator* devices = nullptr;
    if (CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                         reinterpret_cast<void**>(&devices)) != S_OK)
        return "no audio endpoints";
    const HRESULT found = devices->GetDefaultAudioEndpoint(eRender, eConsole, &stream.device);
    release(devices);
    if (found != S_OK)
        return "no sound output device";
    if (stream.device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                reinterpret_cast<void**>(&stream.client)) != S_OK)
        return "the output device cannot be used";
    WAVEFORMATEXTENSIBLE format = mixerFormat();
    const DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM |
                        AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    const HRESULT opened = stream.client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, BufferDuration, 0,
                                                     &format.Format, nullptr);
    if (opened != S_OK)
        return "the output takes no 32-bit float stereo at 48000 Hz (error " +
               std::to_string(static_cast<unsigned long>(opened)) + ")";
    // These calls need an initialized client, and an event-driven stream must have its event
    // before Start. The buffer may be larger than the 40 ms asked for, so its real size is read
    // back.
    if (stream.client->SetEventHandle(output.ready) != S_OK || stream.client->GetBufferSize(&stream.bufferFrames) != S_OK ||
        stream.client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&stream.render)) != S_OK)
        return "the output cannot be fed";
    return std::string();
}

// Fills the room the device has with mixing passes.
void feed(Stream& stream)
{
    UINT32 padding = 0;
    if (stream.client->GetCurrentPadding(&padding) != S_OK || padding >= stream.bufferFrames)
        return;
    // The check above keeps this unsigned subtraction from wrapping. With a buffer of 1920 frames
    // and 1440 still unplayed, 480 are filled, 10 ms at 48000 Hz.
    const UINT32 frames = stream.bufferFrames - padding;
    BYTE* data = nullptr;
    if (stream.render->GetBuffer(frames, &data) != S_OK)
        return;
    // The pass runs while muted too, and only the flag below silences it, so the mixer is asked
    // for the same frames either way.
    runMixPass(reinterpret_cast<float*>(data), frames);
    const bool silent = output.muted.load();
    stream.render->ReleaseBuffer(frames, silent ? AUDCLNT_BUFFERFLAGS_SILENT : 0);
}

// The output's thread: opens the stream (COM lives on this thread), says
// whether it could, then feeds it until told to stop.
void play(std::atomic<int>* opened, std::string* refusal)
{
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    {
        // The inner block ends the stream's life before CoUninitialize: its interfaces must be
        // released while COM is still up on this thread.
        Stream stream;
        *refusal = com ? openStream(stream) : "COM refused";
        const bool running = refusal->empty() && stream.client->Start() == S_OK;
        if (refusal->empty() && !running)
            *refusal = "the output does not start";
        // Ends the wait in openSoundDevice: 1 for a running stream, -1 for a refusal, whose text
        // has to be written before this.
        opened->store(running ? 1 : -1);
        opened->notify_one();
        bool pausedNow = false;
        while (running) {
            const HANDLE events[] = {output.stop, output.ready};
            // The lowest signalled index is the one returned, so stop stands first: with both
            // events set the loop ends instead of feeding again.
            const DWORD woke = WaitForMultipleObjects(2, events, FALSE, LongestWaitMilliseconds);
            if (woke == WAIT_OBJECT_0)
                break;
            const bool pause = WaitForSingleObject(output.paused, 0) == WAIT_OBJECT_0;
            if (pause != pausedNow) {
                // Called only when the state changes. Stop keeps the frames already queued, so a
                // resumed stream plays on from them.
                pause ? stream.client->Stop() : stream.client->Start();
                pausedNow = pause;
            }
            if (!pausedNow)
                feed(stream);
        }
        if (running)
            stream.client->Stop();
    }
    if (com)
        CoUninitialize();
}

void closeEvents()
{
    for (HANDLE* event : {&output.ready, &output.stop, &output.paused}) {
        if (*event != nullptr)
            CloseHandle(*event);
        *event = nullptr;
    }
}

}  // namespace

bool openSoundDevice()
{
    if (activeBackend == Backend::Headless)
        return false;
    // Auto-reset, so a wait that takes the signal also clears it. The two events below are manual
    // and stay set however often they are looked at.
    output.ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    output.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    output.paused = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> opened{0};
    std::string refusal;
    if (output.ready != nullptr && output.stop != nullptr && output.paused != nullptr) {
        output.thread = std::thread(play, &opened, &refusal);
        opened.wait(0);
    } else {
        refusal = "no events for the output";
    }
    if (opened.load() == 1) {
        warn("sound: WASAPI shared mode, 32-bit float stereo at 48000 Hz");
        return true;
    }
    // Reached only on failure. Without events no thread was started; otherwise it must end before
    // its events are closed and its refusal is read.
    if (output.thread.joinable())
        output.thread.join();
    closeEvents();
    warn("no sound output could be opened (" + refusal + "); the game runs silent");
    return false;
}

void setSoundOutputMuted(bool muted) { output.muted = muted; }

bool soundOutputMuted() { return output.muted; }

// Only changes the event; the thread stops or restarts the device when it next wakes. Without an
// open device nothing happens.
void setSoundOutputPaused(bool paused)
{
    if (output.paused != nullptr)
        paused ? SetEvent(output.paused) : ResetEvent(output.paused);
}

// A joinable thread stands for an open device, so a second call does nothing. The join comes
// before the events close and the passes are forgotten, because the thread uses both until it
// ends.
void closeSoundDevice()
{
    if (!output.thread.joinable())
        return;
    SetEvent(output.stop);
    output.thread.join();  // returns after the last pass
    closeEvents();
    forgetMixPasses();
}

}  // namespace platform
