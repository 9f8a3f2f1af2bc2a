#include "settings/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "audio/channels.h"
#include "platform/platform.h"

ProgressMarks progressMarks;
SettingsWriteState settingsWriteState;

namespace {

// The fifteen marks in file order.
uint8_t* markAt(int index)
{
    if (index < 3)
        return &progressMarks.gameOverMarks[index];
    if (index < 9)
        return &progressMarks.eventMarks[index - 3];
    return &progressMarks.chapterMarks[index - 9];
}

constexpr int MarkCount = 15;

// Reads a decimal number the way "%d" does: white space skipped, an optional
// sign, at least one digit. Numbers past 32 bits keep their low 32 bits.
bool scanNumber(std::string_view text, size_t& at, int32_t& value)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    size_t start = at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
        at = start;
        return false;
    }
    uint32_t magnitude = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        magnitude = magnitude * 10u + static_cast<uint32_t>(text[at++] - '0');
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

void parseVolumes(std::string_view section)
{
    size_t at = 0;
    for (int32_t& volume : audioSettings.volume)
        if (!scanNumber(section, at, volume))
            return;
}

// Fifteen times "%d q": a number, optional white space, the letter q.
void parseMarks(std::string_view section)
{
    size_t at = 0;
    for (int index = 0; index < MarkCount; ++index) {
        int32_t value = 0;
        if (!scanNumber(section, at, value))
            return;
        *markAt(index) = static_cast<uint8_t>(value);
        while (at < section.size() && std::isspace(static_cast<unsigned char>(section[at])))
            ++at;
        if (at >= section.size() || section[at] != 'q')
            return;
        ++at;
    }
}

}  // namespace

void encodeSettings(uint8_t image[SettingsFileSize])
{
    char text[SettingsFileSize] = {};
    int length = std::snprintf(text, sizeof text, "%d %d %d f", audioSettings.volume[0], audioSettings.volume[1],
                               audioSettings.volume[2]);
    for (int index = 0; index < MarkCount; ++index)
        length += std::snprintf(text + length, sizeof text - length, "%d q", *markAt(index));
    std::snprintf(text + length, sizeof text - length, "f");
    std::memset(image, 0, SettingsFileSize);
    for (size_t i = 0; i < SettingsFileSize && text[i] != '\0'; ++i)
        image[i] = static_cast<uint8_t>(text[i] + SettingsByteOffset);
}

void decodeSettings(const uint8_t* bytes, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size && i < SettingsFileSize && bytes[i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[i] - SettingsByteOffset));
    // A byte that unshifts to zero ends the text, as it would a C string.
    std::string_view plain(text.c_str());
    size_t firstF = plain.find('f');
    parseVolumes(plain.substr(0, firstF));
    if (firstF == std::string_view::npos)
        return;
    std::string_view rest = plain.substr(firstF + 1);
    parseMarks(rest.substr(0, rest.find('f')));
}

void readSettings()
{
    std::vector<uint8_t> bytes;
    if (platform::readSaveFile(SettingsPath, SettingsFileSize, bytes))
        decodeSettings(bytes.data(), bytes.size());
}

void writeSettings()
{
    uint8_t image[SettingsFileSize];
    encodeSettings(image);
    bool written = platform::writeSaveFile(SettingsPath, image, SettingsFileSize);
    // One warning per run of failures, not one per tick of a dragged slider.
    if (!written && !settingsWriteState.failing)
        platform::warn(platform::saveFilePath(SettingsPath) + ": the settings could not be saved; the old file is kept");
    settingsWriteState.failing = !written;
}
