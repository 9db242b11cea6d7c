#pragma once
// The Linux virtual sensor that scripts/windows-test.sh runs for the Windows build's tests: its
// pseudo-terminal is mapped as a COM port of the Wine prefix, and its log file tells what
// reached it. CO2_SENSOR_PORT names the port number, CO2_SENSOR_LOG the log (a Unix path).

#include "sensor_log_lines.h"

#include <QFile>
#include <QStringList>

namespace co2::test {

struct Exchange {
    QString request; // hex as the sensor logged it: "01 03 00 00 00 02 C4 0B"
    QString reply;
};

class SensorOnCom {
public:
    // 0 when the script did not set one up.
    static std::int16_t port() { return std::int16_t(qEnvironmentVariableIntValue("CO2_SENSOR_PORT")); }

    // "<time> request <hex> | reply <hex> | fault <names>", oldest first.
    static QList<Exchange> exchanges()
    {
        // Wine shows the Unix file system as drive Z:.
        QFile log(QStringLiteral("Z:") + qEnvironmentVariable("CO2_SENSOR_LOG"));
        QList<Exchange> seen;
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return seen;
        for (const sensor::LoggedExchange &exchange : exchangesIn(QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'))))
            seen.append({hexOf(exchange.request), hexOf(exchange.reply)});
        return seen;
    }
};

} // namespace co2::test
