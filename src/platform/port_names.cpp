#include "platform/port_names.h"

#include <QDir>
#include <QFileInfo>

namespace co2 {

// A ports/COMn link is used whenever it exists, even when it dangles: the mapped device is then
// absent and opening it fails, rather than reaching a built-in port the technician did not mean.
QString serialDeviceFor(std::int16_t n, const QString &programDir)
{
    if (n < 1)
        return {};
    const QString mapped = QDir(programDir).filePath(QStringLiteral("ports/COM%1").arg(n));
    const QFileInfo mappedInfo(mapped);
    if (mappedInfo.exists() || mappedInfo.isSymLink())
        return mapped;
    return builtInSerialDevice(n);
}

QString builtInSerialDevice(std::int16_t n)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

} // namespace co2
