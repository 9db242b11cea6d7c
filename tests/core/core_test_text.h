#pragma once
// Shows the core's texts and bytes in Qt Test's comparisons and reads hex from test tables.

#include "core/frame.h"
#include "core/request.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}
inline QString qs(const std::optional<std::string> &text)
{
    return text ? qs(*text) : QStringLiteral("<none>");
}

// "02 03 04" -> the bytes.
inline std::vector<std::uint8_t> bytesFromHex(const QString &hex)
{
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
    return {raw.begin(), raw.end()};
}

// "02 03 04" with its CRC-16/MODBUS appended, low-order byte first.
inline std::vector<std::uint8_t> framed(const QString &hex)
{
    std::vector<std::uint8_t> bytes = bytesFromHex(hex);
    const std::uint16_t crc = co2::crc16Modbus(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

// The bytes as "02 03 04".
inline QString hexOf(std::span<const std::uint8_t> bytes)
{
    QStringList parts;
    for (const std::uint8_t b : bytes)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

// The refusal's message, or an empty text for a request.
inline QString refusalOf(const co2::RequestOrRefusal &outcome)
{
    const auto *refusal = std::get_if<co2::Refusal>(&outcome);
    return refusal ? qs(refusal->message) : QString();
}
