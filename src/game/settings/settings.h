// The settings file: three volumes and fifteen progress marks as a shifted
// text in a 2048-byte file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ProgressMarks {
    uint8_t gameOverMarks[3] = {};
    uint8_t eventMarks[6] = {};
    uint8_t chapterMarks[6] = {};
};

extern ProgressMarks progressMarks;

constexpr size_t SettingsFileSize = 2048;
constexpr const char* SettingsPath = "system\\system.rec";
// Every character of the text is stored plus this byte value (modulo 256).
// No character the writer uses maps to a zero byte.
constexpr uint8_t SettingsByteOffset = 0x3C;

// Whether the last write failed, so a failing disk warns once, not per write;
// and whether the file is there but could not be read, so that it is kept.
struct SettingsWriteState {
    bool failing = false;
    bool keepUnreadFile = false;
};

extern SettingsWriteState settingsWriteState;

void readSettings();
// Replaces the file on the spot (its flush to the disk may follow on the
// save flusher's thread); a failure is warned of when its outcome is taken.
void writeSettings();
// Takes the outcomes of the settings writes that have ended, warning once
// per run of failures. The game calls it each tick and once all writes are
// done, so a failure's warning comes out before the program ends.
void reportSettingsWrites();

// The file image for the current volumes and marks (SettingsFileSize bytes).
void encodeSettings(uint8_t image[SettingsFileSize]);
// Applies a file's bytes to the volumes and marks, as readSettings does.
// Returns what is wrong with the file, empty when it is a whole settings file.
std::string decodeSettings(const uint8_t* bytes, size_t size);
