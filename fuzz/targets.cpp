#include "targets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "audio/sound.h"
#include "gfx/device.h"
#include "gfx/glyph_file.h"
#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "lib/config/config.h"
#include "lib/image/image_info.h"
#include "lib/input/input_script.h"
#include "lib/png/png_file.h"
#include "platform/audio/mixer.h"
#include "settings/settings.h"

const FuzzTarget fuzzTargets[10] = {
    {"image_pack", fuzzImagePack},
    {"glyph_file", fuzzGlyphFile},
    {"wave", fuzzWave},
    {"settings", fuzzSettings},
    {"input_script", fuzzInputScript},
    {"config", fuzzConfig},
    {"jpeg", fuzzJpeg},
    {"picture_files", fuzzPictureFile},
    {"inflate", fuzzInflate},
    {"png", fuzzPng},
};

namespace {

bool insideInput(const uint8_t* bytes, size_t size, const uint8_t* start, size_t length)
{
    return start >= bytes && length <= size && static_cast<size_t>(start - bytes) <= size - length;
}

bool textureIsWhole(const Texture* texture)
{
    return texture == nullptr || (texture->width > 0 && texture->height > 0 &&
                                  texture->pixels.size() == size_t(texture->width) * size_t(texture->height));
}

// The volumes and marks the settings records hold, to compare two reads.
struct SettingsValues {
    int32_t volume[3];
    ProgressMarks marks;
};

SettingsValues currentSettings()
{
    SettingsValues values{};
    std::memcpy(values.volume, audioSettings.volume, sizeof values.volume);
    values.marks = progressMarks;
    return values;
}

bool sameSettings(const SettingsValues& a, const SettingsValues& b)
{
    return std::memcmp(a.volume, b.volume, sizeof a.volume) == 0 &&
           std::memcmp(&a.marks, &b.marks, sizeof a.marks) == 0;
}

bool sameInputLine(const platform::headless::InputLine& a, const platform::headless::InputLine& b)
{
    return a.count == b.count && a.leftDown == b.leftDown && a.movesCursor == b.movesCursor &&
           (!a.movesCursor || (a.cursorX == b.cursorX && a.cursorY == b.cursorY)) &&
           std::memcmp(a.keysDown, b.keysDown, sizeof a.keysDown) == 0;
}


// Each image again straight through the PNG reader with its checksums
// ignored, to reach what lies behind them: a picture whole, or a refusal
// that says why.
bool decodesWholeOrSaysWhy(const uint8_t* bytes, size_t size)
{
    platform::DecodedImage image;
    if (!platform::png::decodePng(bytes, size, image, platform::png::Checksums::Ignored))
        return image.refusal != nullptr && image.argb.empty();
    return image.width > 0 && image.height > 0 && image.argb.size() == size_t(image.width) * size_t(image.height);
}

// A picture decoded from the bytes is whole, of the size its header
// states and within the caps; one refused says why.
bool decodesWholeOrRefusesWithReason(const uint8_t* bytes, size_t size)
{
    platform::DecodedImage image;
    if (!platform::decodeImage(bytes, size, image))
        return size == 0 || (image.refusal != nullptr && image.refusal[0] != '\0' && image.argb.empty());
    platform::ImageInfo info;
    return platform::readImageInfo(bytes, size, info) && info.width == image.width && info.height == image.height &&
           platform::imageSizeAllowed(image.width, image.height) &&
           image.argb.size() == size_t(image.width) * size_t(image.height);
}

}  // namespace

// The layout stays inside the file, and every decoded picture is whole.
bool fuzzImagePack(const uint8_t* bytes, size_t size)
{
    const PackLayout layout = readPackLayout(bytes, size);
    bool sound = layout.images.size() <= size_t(MaxPackImages);
    for (const PackEntry& entry : layout.images)
        sound = sound && insideInput(bytes, size, bytes + entry.offset, entry.length);
    SpriteBank bank;
    loadImagePackBytes(bytes, size, "fuzz.tad", bank);
    for (const Texture* texture : bank.textures)
        sound = sound && textureIsWhole(texture);
    clearTextureStore();
    for (const PackEntry& entry : layout.images)
        sound = sound && decodesWholeOrSaysWhy(bytes + entry.offset, entry.length);
    return sound;
}

// Every glyph read is within the limits and holds its whole coverage, and
// drawing every character of the file stays inside the back buffer (ASan
// watches it) whatever the offsets.
bool fuzzGlyphFile(const uint8_t* bytes, size_t size)
{
    const GlyphFile file = readGlyphFile(bytes, size);
    bool sound = file.fault.empty() != file.faces.empty();
    std::u16string text;
    for (const GlyphFace& face : file.faces)
        for (const auto& [character, glyph] : face.glyphs) {
            sound = sound && glyph.width <= MaxGlyphSide && glyph.height <= MaxGlyphSide &&
                    glyph.coverage.size() == size_t(glyph.width) * size_t(glyph.height);
            if (character < 0x10000)
                text.push_back(char16_t(character));
        }
    useGlyphFile(bytes, size, "fuzz.glyphs");
    createTextFont();
    beginFrame();
    drawText(text.c_str(), -1, TextRect{-50, -50, BackBufferWidth + 50, BackBufferHeight + 50}, DT_WORDBREAK,
             0xFFFFFFFFu);
    drawText(text.c_str(), -1, TextRect{300, 200, 340, 240}, DT_CENTER | DT_VCENTER | DT_WORDBREAK, 0x80FFFFFFu);
    forgetGlyphFile();
    return sound;
}

// The sound loader parses only the first bytes of a file: whenever a prefix
// is accepted, the whole file is too, with the same format and data chunk.
static bool prefixesAgree(const uint8_t* bytes, size_t size, bool accepted, const WaveData& whole)
{
    for (size_t prefix : {size / 3, size / 2, size > 0 ? size - 1 : 0}) {
        WaveData head;
        const char* reason = nullptr;
        if (!parseWave(bytes, prefix, head, reason))
            continue;
        if (!accepted || head.samples != whole.samples || head.declaredSampleBytes != whole.declaredSampleBytes ||
            head.sampleBytes > whole.sampleBytes || head.channels != whole.channels ||
            head.samplesPerSecond != whole.samplesPerSecond || head.bitsPerSample != whole.bitsPerSample ||
            head.blockAlign != whole.blockAlign)
            return false;
    }
    return true;
}

// An accepted file's samples lie inside it, within the mixer's length limit,
// and every device frame the mixer can ask for reads inside them.
bool fuzzWave(const uint8_t* bytes, size_t size)
{
    WaveData wave;
    const char* reason = nullptr;
    const bool accepted = parseWave(bytes, size, wave, reason);
    if (!prefixesAgree(bytes, size, accepted, wave))
        return false;
    if (!accepted)
        return reason != nullptr && reason[0] != '\0';
    if (!insideInput(bytes, size, wave.samples, wave.sampleBytes))
        return false;
    const platform::PcmFormat format{wave.channels, wave.samplesPerSecond, wave.bitsPerSample, wave.blockAlign};
    platform::PcmSource source;
    if (!platform::describePcm(format, wave.samples, wave.sampleBytes, source))
        return true;
    if (source.deviceFrames == 0 || source.deviceFrames > platform::LongestBufferFrames)
        return false;
    std::vector<int16_t> frames(source.deviceFrames * platform::DeviceChannels);
    platform::convertDeviceFrames(source, 0, source.deviceFrames, frames.data());
    return true;
}

// Whatever a file sets, writing it and reading that back gives the same
// volumes and marks, in a file of the fixed size.
bool fuzzSettings(const uint8_t* bytes, size_t size)
{
    audioSettings = AudioSettings{};
    progressMarks = ProgressMarks{};
    decodeSettings(bytes, size);
    const SettingsValues read = currentSettings();
    uint8_t image[SettingsFileSize];
    encodeSettings(image);
    audioSettings = AudioSettings{};
    progressMarks = ProgressMarks{};
    decodeSettings(image, SettingsFileSize);
    return sameSettings(read, currentSettings());
}

// An accepted script's lines, written back and parsed again, are the same.
bool fuzzInputScript(const uint8_t* bytes, size_t size)
{
    using namespace platform::headless;
    InputScript script;
    std::string error;
    if (!parseInputScript(bytes, size, script, error))
        return error.rfind("line ", 0) == 0;
    size_t at = 0;
    for (InputLine line; nextScriptLine(script, at, line);) {
        bool isInput = false;
        InputLine again;
        if (!parseInputLine(formatInputLine(line), isInput, again, error) || !isInput || !sameInputLine(line, again))
            return false;
    }
    return true;
}

// gloamhall.ini: at most one warning a line, every value inside its range,
// and the window's size written back reads as that size.
bool fuzzConfig(const uint8_t* bytes, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    platform::PortConfig config;
    std::vector<std::string> warnings;
    platform::readConfigText(text, "fuzz.ini", config, warnings);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    bool sound = warnings.size() <= lines && config.windowWidth >= 64 && config.windowWidth <= 16384 &&
                 config.windowHeight >= 64 && config.windowHeight <= 16384 &&
                 (config.scale == "aspect" || config.scale == "integer" || config.scale == "stretch") &&
                 (config.filter == "nearest" || config.filter == "linear");
    for (const std::vector<uint8_t>& keys : config.bindings.sources)
        sound = sound && !keys.empty() && keys.size() <= 16;
    const std::string resized = platform::withConfigEntry(platform::withConfigEntry(text, "window_width", "1234"),
                                                          "window_height", "567");
    platform::PortConfig again;
    warnings.clear();
    platform::readConfigText(resized, "fuzz.ini", again, warnings);
    return sound && again.windowWidth == 1234 && again.windowHeight == 567;
}

// JPEG files, through the marker walk and stb_image's decoder.
bool fuzzJpeg(const uint8_t* bytes, size_t size) { return decodesWholeOrRefusesWithReason(bytes, size); }

// The other formats a pack may hold (BMP, TGA, DDS, PNM, PFM, HDR), told
// apart by content as the game tells them.
bool fuzzPictureFile(const uint8_t* bytes, size_t size) { return decodesWholeOrRefusesWithReason(bytes, size); }
