#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

// The box needs a display; without one (or headless) standard error alone
// carries the message.
void showMessage(std::string_view text, std::string_view caption)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (activeBackend != Backend::Window)
        return;
    const std::string message(text);
    const std::string title(caption);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

void warn(std::string_view text)
{
    std::fprintf(stderr, "gloamhall: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace platform
