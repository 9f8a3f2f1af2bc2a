/*
 * Shows a text in an error box owned by the game's window, and returns only once it is closed.
 */
#include <windows.h>

#include "platform/backend.h"
#include "platform/win32/text.h"
#include "platform/win32/window_record.h"

namespace platform::windowed {

void showMessageBox(const std::string& text, const std::string& caption)
{
    MessageBoxW(win32::windowRecord.window, win32::wideText(text).c_str(), win32::wideText(caption).c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace platform::windowed
