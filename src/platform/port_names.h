#pragma once
// Where COMn lives: ports/COMn in the program's folder when that exists (a link to any serial
// device or pseudo-terminal), otherwise the platform's own name (/dev/ttyS<n-1>, or COMn).

#include <QString>
#include <cstdint>

namespace co2 {

QString serialDeviceFor(std::int16_t n, const QString &programDir);
// The platform's own name for COMn, whether or not a link takes its place.
QString builtInSerialDevice(std::int16_t n);

} // namespace co2
