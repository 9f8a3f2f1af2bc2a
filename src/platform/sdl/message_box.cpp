/*
 * Shows the text in a modal SDL error box that has no parent window.
 */
#include <SDL.h>

#include "platform/backend.h"

namespace platform::windowed {

void showMessageBox(const std::string& text, const std::string& caption)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace platform::windowed
