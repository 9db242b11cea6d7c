#pragma once
// Frames as tests write them: hex text in, bytes out, and the CRC a sensor appends.

#include "core/frame.h"

#include <QByteArray>
#include <QString>
#include <span>

namespace co2::test {

// "02 03 04" -> the three bytes.
inline QByteArray wire(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The bytes as hex text, as wire() takes them: "02 03 04".
inline QString hexOf(std::span<const std::uint8_t> bytes)
{
    const QByteArray raw(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return QString::fromLatin1(raw.toHex(' ').toUpper());
}

// The bytes followed by their CRC-16/MODBUS, low-order byte first.
inline QByteArray withCrc(const QByteArray &bytes)
{
    const std::uint16_t crc = crc16Modbus(
        std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    QByteArray framed = bytes;
    framed.append(static_cast<char>(crc & 0xFF));
    framed.append(static_cast<char>(crc >> 8));
    return framed;
}

// The bytes as the send box shows them: "01 03 00 00 00 02 C4 0B ".
inline QString echoOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper()) + QLatin1Char(' ');
}

// The bytes as the receive box shows them: " 01 03 04".
inline QString dumpOf(const QByteArray &bytes)
{
    return QLatin1Char(' ') + QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace co2::test
