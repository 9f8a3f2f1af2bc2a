#include "lib/keys/windows_keys.h"

#include <string_view>

#include "lib/keys/keynames.h"

namespace platform {

namespace {

constexpr unsigned ScanCodeOfNumLockAndPause = 0x45;
constexpr int NumLockCode = 0x45;
constexpr int PauseCode = 0xC5;

}  // namespace

int keyCodeForWindowsScanCode(unsigned scanCode, bool extended)
{
    if (scanCode == 0 || scanCode > 0x7F)
        return -1;
    int code = static_cast<int>(scanCode) | (extended ? 0x80 : 0);
    if (scanCode == ScanCodeOfNumLockAndPause)
        code = extended ? NumLockCode : PauseCode;
    // Only the codes DirectInput names: the rest belong to no key of its.
    return keyNameForCode(code).empty() ? -1 : code;
}

}  // namespace platform
