// Windows key messages to DirectInput key codes. DirectInput's codes are
// the keyboard's own scan codes, with 0x80 added for the keys that send the
// 0xE0 prefix, so the table is nearly the identity; NumLock and Pause share
// scan code 0x45 and are told apart by the extended bit, the other way
// round from every other key. Checked against the SDL window's table in the
// tests.
#pragma once

namespace platform {

// The DirectInput code for the scan code (bits 16-23 of a key message's
// lParam) and its extended bit (bit 24); -1 for a key DirectInput has none for.
int keyCodeForWindowsScanCode(unsigned scanCode, bool extended);

}  // namespace platform
