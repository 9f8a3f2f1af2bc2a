/*
 * Puts a state line's volumes and marks into the global records and encodes those as a settings
 * file. The caller's own records are lost on the way.
 */
#include "support/settings_image.h"

#include "audio/channels.h"
#include "settings/settings.h"
#include "shell/records.h"

std::vector<uint8_t> settingsFileOfState(const nlohmann::json& state)
{
    // Whatever the line does not set is then encoded at its reset value.
    resetAllRecords();
    for (int channel = 0; channel < 3; ++channel)
        audioSettings.volume[channel] = state["audioSettings"]["volume"][channel];
    const nlohmann::json& marks = state["progressMarks"];
    for (int i = 0; i < 3; ++i)
        progressMarks.gameOverMarks[i] = marks["gameOverMarks"][i];
    for (int i = 0; i < 6; ++i) {
        progressMarks.eventMarks[i] = marks["eventMarks"][i];
        progressMarks.chapterMarks[i] = marks["chapterMarks"][i];
    }
    std::vector<uint8_t> image(SettingsFileSize);
    encodeSettings(image.data());
    resetAllRecords();
    return image;
}
