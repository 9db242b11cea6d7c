#pragma once
// Frames as the sensor's tests write them: hex text with spaces, a frame given without its CRC.

#include "sensor_device.h"

#include <QByteArray>

namespace co2::sensor::test {

inline Bytes hex(const char *text)
{
    const QByteArray bytes = QByteArray::fromHex(QByteArray(text).replace(' ', ""));
    return Bytes(bytes.begin(), bytes.end());
}

// A frame given without its CRC, with the CRC appended.
inline Bytes framed(const char *text)
{
    return withCrc(hex(text));
}

inline QByteArray toQt(const Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace co2::sensor::test
