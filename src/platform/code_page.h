#pragma once
// The system's ANSI code page for the device information text: CP_ACP on Windows, GBK elsewhere.

#include "core/device_info.h"
#include <QString>

namespace co2 {

// Eleven bytes to text. ASCII 0x20..0x7E as themselves; a double-byte character as itself;
// control codes as their visible pictures (U+2400 + code, U+2421 for 0x7F); a byte that forms no
// character (a lone lead byte, an unmapped byte) as U+FFFD. Every byte stays visible.
// Counting positions: a double-byte character takes two of the eleven byte positions and is shown
// as one full-width character, which is as wide as two half-width ones; every other byte is one
// half-width character. So the text has eleven characters when it holds no double-byte
// character, and eleven half-width positions in any case.
QString decodeDeviceText(const DeviceTextBytes &bytes);

} // namespace co2
