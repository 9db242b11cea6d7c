#pragma once
// Where COMn lives: ports/COMn in the program's folder when that exists (a link to any serial
// device or pseudo-terminal), otherwise the platform's own name (/dev/ttyS<n-1>, or COMn).

#include <QString>
#include <cstdint>

namespace co2 {

QString serialDeviceFor(std::int16_t n, const QString &programDir);

} // namespace co2
