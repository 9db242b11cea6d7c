#pragma once
// The virtual sensor at the far end of an end-to-end test. On Linux: a child process on a
// pseudo-terminal linked as ports/COM4 of the tool's program folder, started with the test's
// options. Under Wine: the Linux sensor that scripts/windows/test.sh runs on COM<CO2_SENSOR_PORT>
// with the options CO2_SENSOR_OPTIONS, logging to CO2_SENSOR_LOG; it runs for the whole suite,
// so a test that changes it changes it back.

#include "sensor_log.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace co2::test {

class ToolFixture;
class VirtualSensorProcess;

class SensorEndpoint {
public:
    SensorEndpoint();
    ~SensorEndpoint();

    // Whether the sensor can run with these options (a child process takes any).
    bool offers(const QStringList &options) const;
    // Starts (or finds) the sensor and writes comm.set for its port at 19200 into the tool's
    // folder; the tool is not started. False, with the reason in error(), when there is none.
    bool start(ToolFixture &tool, const QStringList &options = {});
    QString error() const { return m_error; }
    // What the sensor logged, oldest first.
    QList<sensor::LoggedExchange> exchanges();

    // Under Wine: the COM port number of the script's sensor (0 when it set none up) and its log.
    static std::int16_t comPort();
    static QList<sensor::LoggedExchange> comPortExchanges();

private:
#ifndef Q_OS_WIN
    std::unique_ptr<VirtualSensorProcess> m_process; // no child processes under Wine
#endif
    QString m_error;
};

} // namespace co2::test
