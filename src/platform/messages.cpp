#include <cstdio>
#include <mutex>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

namespace {

// The log that copies every line (a Windows player has no terminal); the
// lines may come from the decoding and sound threads too.
struct MessageLog {
    std::mutex lock;
    std::FILE* file = nullptr;
};
MessageLog messageLog;

void writeLine(std::string_view prefix, std::string_view text)
{
    const std::lock_guard<std::mutex> hold(messageLog.lock);
    std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(), static_cast<int>(text.size()),
                 text.data());
    if (messageLog.file != nullptr) {
        std::fprintf(messageLog.file, "%.*s%.*s\r\n", static_cast<int>(prefix.size()), prefix.data(),
                     static_cast<int>(text.size()), text.data());
        std::fflush(messageLog.file);
    }
}

}  // namespace

bool logMessagesTo(const std::string& path)
{
    std::FILE* file = nullptr;
    const size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos || createFolders(path.substr(0, separator)))
        file = openStream(path, "wb");
    const std::lock_guard<std::mutex> hold(messageLog.lock);
    if (messageLog.file != nullptr)
        std::fclose(messageLog.file);
    messageLog.file = file;
    return file != nullptr;
}

// The box needs a window; without one (or headless) standard error alone
// carries the message.
void showMessage(std::string_view text, std::string_view caption)
{
    writeLine("", text);
    if (activeBackend == Backend::Window)
        windowed::showMessageBox(std::string(text), std::string(caption));
}

void warn(std::string_view text) { writeLine("gloamhall: ", text); }

}  // namespace platform
