/*
 * Loads the window settings and stores a changed window size in the same file. Both paths go
 * through readConfigFile, whose three outcomes decide whether the file may be written: a missing
 * one is created from the default text, an unusable one is left as it is. Failures end in
 * warnings, and the caller carries on with defaults.
 */
#include "platform/config_file.h"

#include <string>
#include <vector>

#include "lib/config/config.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr size_t MaxConfigBytes = 64 * 1024;

}  // namespace

std::string configFilePath() { return configDirectory() + "/gloamhall.ini"; }

namespace {

enum class ConfigRead { Read, Missing, Unusable };

// The file's text; Unusable (after a warning) when it exists but cannot be
// read whole, so that it is never replaced by what would lose its lines.
ConfigRead readConfigFile(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    FileFailure failure;
    // One byte over the limit is asked for, so that a file of exactly 64 KiB passes while a longer
    // one shows itself in the size check below.
    if (!readFileAt(path, MaxConfigBytes + 1, bytes, &failure)) {
        if (failure.missing)
            return ConfigRead::Missing;
        warn("cannot read the window settings " + path + ": " + failure.reason + "; using the defaults");
        return ConfigRead::Unusable;
    }
    if (bytes.size() > MaxConfigBytes) {
        warn("the window settings " + path + " are longer than 64 KiB; using the defaults");
        return ConfigRead::Unusable;
    }
    text.assign(bytes.begin(), bytes.end());
    return ConfigRead::Read;
}

void writeConfigFile(const std::string& path, const std::string& text)
{
    FileFailure failure;
    if (!replaceFileAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &failure))
        warn("cannot write the window settings " + path + ": " + failure.reason);
}

}  // namespace

PortConfig loadConfig()
{
    PortConfig config;
    const std::string path = configFilePath();
    std::string text;
    const ConfigRead read = readConfigFile(path, text);
    // The new file only gives the user something to edit; this run returns the PortConfig defaults
    // without reading it back.
    if (read == ConfigRead::Missing)
        writeConfigFile(path, defaultConfigText());
    if (read != ConfigRead::Read)
        return config;
    std::vector<std::string> warnings;
    readConfigText(text, path, config, warnings);
    for (const std::string& warning : warnings)
        warn(warning);
    return config;
}

void rememberWindowSize(int width, int height)
{
    const std::string path = configFilePath();
    std::string text;
    const ConfigRead read = readConfigFile(path, text);
    // Writing now would replace a file whose lines were never read.
    if (read == ConfigRead::Unusable)
        return;
    if (read == ConfigRead::Missing)
        text = defaultConfigText();
    // The second call works on the first one's result, so a single write stores both sizes.
    text = withConfigEntry(text, "window_width", std::to_string(width));
    text = withConfigEntry(text, "window_height", std::to_string(height));
    writeConfigFile(path, text);
}

}  // namespace platform
