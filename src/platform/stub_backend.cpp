// Placeholder implementations; each is replaced by its backend file.
#include "platform/platform.h"

#include <cstdio>

namespace platform {

// Fills in the platform interface without touching any device. File access, image decoding and the
// opening of fonts and sound all report failure, the input calls report nothing held, and the
// frame and sound calls do nothing. No state is kept, so no call depends on an earlier one, and
// the clock stands still at 0.
uint32_t tickCount() { return 0; }
bool readDataFile(std::string_view, size_t, std::vector<uint8_t>&) { return false; }
bool readSaveFile(std::string_view, size_t, std::vector<uint8_t>&) { return false; }
bool writeSaveFile(std::string_view, const uint8_t*, size_t) { return false; }
std::string dataFilePath(std::string_view gamePath) { return std::string(gamePath); }
std::string saveFilePath(std::string_view gamePath) { return std::string(gamePath); }
// Writes all 256 entries, so the caller need not clear the array first.
void readKeyboard(uint8_t keys[256]) { for (int k = 0; k < 256; ++k) keys[k] = 0; }
void readMouse(int32_t& x, int32_t& y, bool& left) { x = y = 0; left = false; }
void presentFrame(const uint32_t*, int, int) {}
bool presentationWasReset() { return false; }
bool decodeImage(const uint8_t*, size_t, DecodedImage&) { return false; }
bool writePng(const std::string&, const uint32_t*, int, int) { return false; }
bool openTextFace(int, bool) { return false; }
void closeTextFace() {}
bool renderGlyph(char32_t, GlyphBitmap&) { return false; }
int textLineHeight() { return 20; }
bool openSoundDevice() { return false; }
void closeSoundDevice() {}
SoundBuffer createSoundBuffer(const PcmFormat&, const uint8_t*, size_t) { return nullptr; }
void releaseSoundBuffer(SoundBuffer) {}
bool playSoundBuffer(SoundBuffer, bool) { return false; }
void stopSoundBuffer(SoundBuffer) {}
bool rewindSoundBuffer(SoundBuffer) { return false; }
void setSoundBufferVolume(SoundBuffer, int32_t) {}
// A string_view need not end in a null, so its length goes in as the precision of %.*s, which has
// to be an int.
void showMessage(std::string_view text, std::string_view) { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); }
void warn(std::string_view text) { std::fprintf(stderr, "gloamhall: %.*s\n", int(text.size()), text.data()); }

}  // namespace platform
