#include "settings/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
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

// Returns how many of the three volumes were read.
int parseVolumes(std::string_view section)
{
    size_t at = 0;
    int read = 0;
    for (int32_t& volume : audioSettings.volume) {
        if (!scanNumber(section, at, volume))
            return read;
        ++read;
    }
    return read;
}

// Fifteen times "%d q": a number, optional white space, the letter q.
// Returns how many marks were read whole.
int parseMarks(std::string_view section)
{
    size_t at = 0;
    for (int index = 0; index < MarkCount; ++index) {
        int32_t value = 0;
        if (!scanNumber(section, at, value))
            return index;
        *markAt(index) = static_cast<uint8_t>(value);
        while (at < section.size() && std::isspace(static_cast<unsigned char>(section[at])))
            ++at;
        if (at >= section.size() || section[at] != 'q')
            return index;
        ++at;
    }
    return MarkCount;
}

void addFault(std::string& faults, const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; }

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

std::string decodeSettings(const uint8_t* bytes, size_t size)
{
    std::string faults;
    if (size != SettingsFileSize)
        addFault(faults, size > SettingsFileSize ? "longer than " + std::to_string(SettingsFileSize) + " bytes"
                                                 : std::to_string(size) + " bytes, not " +
                                                       std::to_string(SettingsFileSize));
    std::string text;
    for (size_t i = 0; i < size && i < SettingsFileSize && bytes[i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[i] - SettingsByteOffset));
    // A byte that unshifts to zero ends the text, as it would a C string.
    std::string_view plain(text.c_str());
    size_t firstF = plain.find('f');
    const int volumes = parseVolumes(plain.substr(0, firstF));
    if (volumes < ChannelCount)
        addFault(faults, "only " + std::to_string(volumes) + " of the " + std::to_string(ChannelCount) +
                             " volumes read");
    for (int slider = 0; slider < volumes; ++slider)
        if (audioSettings.volume[slider] < 0 || audioSettings.volume[slider] > 100)
            addFault(faults, "volume " + std::to_string(audioSettings.volume[slider]) + " is outside 0 to 100");
    int marks = 0;
    if (firstF != std::string_view::npos) {
        std::string_view rest = plain.substr(firstF + 1);
        marks = parseMarks(rest.substr(0, rest.find('f')));
    }
    if (marks < MarkCount)
        addFault(faults, "only " + std::to_string(marks) + " of the " + std::to_string(MarkCount) + " marks read");
    return faults;
}

void readSettings()
{
    // One byte more than the file holds tells a longer file from a whole one.
    std::vector<uint8_t> bytes;
    platform::FileFailure failure;
    if (!platform::readSaveFile(SettingsPath, SettingsFileSize + 1, bytes, &failure)) {
        // Only a missing file means "no settings": any other may hold the
        // player's volumes and marks, so nothing of this run replaces it.
        settingsWriteState.keepUnreadFile = !failure.missing;
        if (!failure.missing)
            platform::warn(platform::saveFilePath(SettingsPath) + ": the settings cannot be read (" + failure.reason +
                           "); the defaults are used and the file is not replaced during this run");
        return;
    }
    const std::string faults = decodeSettings(bytes.data(), bytes.size());
    if (!faults.empty())
        platform::warn(platform::saveFilePath(SettingsPath) + ": malformed settings file (" + faults +
                       "); what could be read is used");
}

void writeSettings()
{
    if (settingsWriteState.keepUnreadFile)
        return;
    uint8_t image[SettingsFileSize];
    encodeSettings(image);
    platform::replaceSaveFile(SettingsPath, image, SettingsFileSize);
    reportSettingsWrites();
}

void reportSettingsWrites()
{
    platform::SaveWriteOutcome outcome;
    while (platform::takeSaveWriteOutcome(SettingsPath, outcome)) {
        // One warning per run of failures, not one per tick of a dragged slider.
        if (!outcome.written && !settingsWriteState.failing)
            platform::warn(outcome.path + ": the settings could not be saved (" + outcome.failure.reason +
                           (outcome.replaced ? "); a power cut may lose them" : "); the old file is kept"));
        settingsWriteState.failing = !outcome.written;
    }
}
