#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

// The box needs a window; without one (or headless) standard error alone
// carries the message.
void showMessage(std::string_view text, std::string_view caption)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (activeBackend == Backend::Window)
        windowed::showMessageBox(std::string(text), std::string(caption));
}

void warn(std::string_view text)
{
    std::fprintf(stderr, "gloamhall: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace platform
