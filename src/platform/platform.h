// The game's only door to the operating system. Everything here is plain C++;
// the implementations under src/platform/ are the only files that include a
// system's headers (SDL, emscripten).
//
// A build has the headless backend (no window, a silent mixer, input from a
// script) and one windowed backend: the SDL window on Linux (sdl/) or the
// page's canvas in the browser (web/). Image decoding and files work the same
// in all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/image/decode_image.h"
#include "lib/image/decoded_image.h"
#include "lib/random/random.h"

namespace platform {

// ---- Clock ---------------------------------------------------------------

// Milliseconds since the process started, or the fixed value of --seed.
uint32_t tickCount();

// ---- Files -----------------------------------------------------------------
// Game paths are written the game's way, with backslashes ("pic\\load.tad",
// "sound\\se\\1.wav", "system\\system.rec"). Data paths resolve under the data
// directory, save paths under the save directory.

// Why a file could not be read or written, for the message naming it.
struct FileFailure {
    bool missing = false;  // the file does not exist (nothing else failed)
    std::string reason;    // what went wrong, for people
};

// Reads at most maxBytes of a data file. False when it cannot be read; only
// a regular file is read (a pipe or device would block or never end).
bool readDataFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes,
                  FileFailure* failure = nullptr);

// Reads at most maxBytes of a save file, as readDataFile.
bool readSaveFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes,
                  FileFailure* failure = nullptr);

// A data file held open to be read in parts (a sound's header is read at
// once, its samples later on another thread); closed when it goes.
struct OpenFile {
    int descriptor = -1;
    uint64_t size = 0;  // when it was opened
    std::string path;   // the real path, for messages

    OpenFile() = default;
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
};

// Opens a data file as readDataFile reads it: only a regular file.
bool openDataFile(std::string_view gamePath, OpenFile& file, FileFailure* failure = nullptr);

// Reads at most maxBytes from offset (fewer at the file's end). False when a
// read fails.
bool readFilePart(const OpenFile& file, uint64_t offset, size_t maxBytes, std::vector<uint8_t>& bytes,
                  FileFailure* failure = nullptr);

void closeFile(OpenFile& file);

// Replaces a save file atomically (a temporary file of its own in the same
// folder, flushed, renamed), creating its folder when missing. A save file
// that is a link is replaced in the folder of the file it points to. False
// when it could not be written; the old file is then untouched.
bool writeSaveFile(std::string_view gamePath, const uint8_t* data, size_t size, FileFailure* failure = nullptr);

// Replaces a save file as writeSaveFile does, on the caller's thread: when
// it returns the new file is in place, whole, and a process killed from then
// on keeps it. While the save flusher runs (the window; see files.h) the
// flush to the disk follows on the flusher's thread, within one flush of the
// file and its folder; else it is done before this returns. The outcome of
// each write (and of a later flush) is taken with takeSaveWriteOutcome.
void replaceSaveFile(std::string_view gamePath, const uint8_t* data, size_t size);

// How one write of replaceSaveFile ended.
struct SaveWriteOutcome {
    std::string gamePath;
    std::string path;  // the real path written, for the message naming it
    bool written = false;  // in place and flushed
    bool replaced = false;  // in place: when not written, only the flush failed
    FileFailure failure;  // when not written
};

// Takes the oldest outcome of a save file's writes not taken yet; false
// when there is none.
bool takeSaveWriteOutcome(std::string_view gamePath, SaveWriteOutcome& outcome);

// The real path a game path stands for (for messages naming a file).
std::string dataFilePath(std::string_view gamePath);
std::string saveFilePath(std::string_view gamePath);

// ---- Input -----------------------------------------------------------------

// The keyboard as 256 bytes indexed by DirectInput key code, bit 7 set = down.
// Every key reads up while the window lacks focus.
void readKeyboard(uint8_t keys[256]);

// Cursor in client pixels of the 959 by 539 picture (already mapped through
// the window's scaling; may lie outside it), and the left button.
void readMouse(int32_t& clientX, int32_t& clientY, bool& leftDown);

// ---- Presentation ----------------------------------------------------------

// Shows a finished ARGB frame (alpha in the top byte; shown opaque).
void presentFrame(const uint32_t* argb, int width, int height);

// True once after the backend lost its presentation resources and rebuilt
// them; the game then restores its device state.
bool presentationWasReset();

// True once the player asked to close the window; handles the window's
// waiting events first, so a long load can ask between its pictures.
bool closeRequested();

// ---- Images ----------------------------------------------------------------

// decodeImage: lib/image/decode_image.h.

// Writes an ARGB picture as a PNG file at a real path. False on failure,
// with a warning naming the file and why; no part-written file is left.
bool writePng(const std::string& path, const uint32_t* argb, int width, int height);

// ---- Sound -----------------------------------------------------------------

struct PcmFormat {
    uint16_t channels = 0;        // 1 or 2
    uint32_t samplesPerSecond = 0;
    uint16_t bitsPerSample = 0;   // 8 (unsigned) or 16 (signed)
    uint16_t blockAlign = 0;
};

using SoundBuffer = struct MixerVoice*;

// Opens the sound output. False when there is none (the game runs silent,
// but buffers can still be created and played into the silent mixer); the
// window backend then says why on standard error, the headless one never
// opens a device and says nothing.
bool openSoundDevice();
void closeSoundDevice();

// The longest sound a buffer holds, and the most bytes of samples one may
// hold: what that is at the output's 48 kHz in stereo float. A file at a
// higher rate holds more bytes a second than the output plays.
constexpr uint32_t LongestSoundSeconds = 600;
constexpr size_t LongestSoundBytes = size_t{LongestSoundSeconds} * 48000 * 2 * sizeof(float);
// The most PCM bytes of a format a buffer takes: no longer than the longest
// sound, no more than LongestSoundBytes.
size_t longestSoundBytes(const PcmFormat& format);
// The sample buffers of all the sounds held at once hold at most this many
// bytes together; soundBytesHeld says how many they hold now.
constexpr size_t SoundBudgetBytes = size_t{256} << 20;
size_t soundBytesHeld();

// Makes a stopped buffer at position 0 from the size bytes of PCM at offset
// in the file, which it takes over; null when they do not lie in the file or
// cannot be played. The bytes are read when the output first plays them, on
// another thread, the output waiting for those it plays: the load reads none,
// and a buffer may be played at once.
SoundBuffer createSoundBuffer(const PcmFormat& format, OpenFile&& file, uint64_t offset, size_t size);
void releaseSoundBuffer(SoundBuffer buffer);
bool playSoundBuffer(SoundBuffer buffer, bool looping);
void stopSoundBuffer(SoundBuffer buffer);
bool rewindSoundBuffer(SoundBuffer buffer);
// Volume in hundredths of a decibel, 0 full, negative quieter; never above 0 dB.
void setSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsOfDb);

// ---- Messages --------------------------------------------------------------

// A modal message box when a display exists; the same text always goes to
// standard error.
void showMessage(std::string_view text, std::string_view caption);

// One line to standard error, for warnings about files and devices.
void warn(std::string_view text);

// ---- Threads ---------------------------------------------------------------

// Ends the threads the platform runs beside the game's and joins them: the
// sound output's, the decode ahead (after the pictures it has begun) and the
// sample reader (after the reads and frees asked for). The save writer has
// its own stop (files.h). The run's end calls it before main returns, and
// main has exit() call it, so that no thread outlives the records it reads.
// A later use starts a thread again.
void stopPlatformThreads();

}  // namespace platform
