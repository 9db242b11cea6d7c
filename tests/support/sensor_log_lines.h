#pragma once
// The virtual sensor's log and fault rules as the tests use them, through the sensor library's
// own format (sensor_log.h, fault_plan.h).

#include "fault_plan.h"
#include "sensor_log.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace co2::test {

// The exchanges among log lines, oldest first.
inline QList<sensor::LoggedExchange> exchangesIn(const QStringList &lines)
{
    QList<sensor::LoggedExchange> exchanges;
    for (const QString &line : lines) {
        if (auto exchange = sensor::parseExchange(line.toStdString()))
            exchanges.append(std::move(*exchange));
    }
    return exchanges;
}

// Bytes as the log and the send and receive boxes show them: "01 03 04", "-" for none.
inline QString hexOf(const sensor::Bytes &bytes)
{
    return QString::fromStdString(sensor::hexText(bytes));
}

inline QByteArray bytesOf(const sensor::Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The sensor's command-line arguments for the rules: "--fault bad-crc:next=1 ...".
inline QStringList faultArguments(std::initializer_list<sensor::FaultRule> rules)
{
    QStringList arguments;
    for (const sensor::FaultRule &rule : rules)
        arguments << QStringLiteral("--fault") << QString::fromStdString(sensor::faultRuleText(rule));
    return arguments;
}

} // namespace co2::test
