/*
 * Gives an end-to-end test its virtual sensor in one of two ways, chosen by the build. The Windows
 * build looks in the environment for a sensor already running and reads the log file it writes;
 * the other build starts a child process, owns it and reads its output. In both, start() writes
 * comm.set only once a sensor is there, and leaves starting the tool to the test.
 */
#include "sensor_endpoint.h"

#include "sensor_log_lines.h"
#include "tool_fixture.h"
#ifndef Q_OS_WIN
#include "virtual_sensor_process.h"
#endif

#include <QFile>

namespace co2::test {

// Both are defined here, where VirtualSensorProcess is complete: the header only declares it, and
// the unique_ptr has to be able to delete it.
SensorEndpoint::SensorEndpoint() = default;
SensorEndpoint::~SensorEndpoint() = default;

std::int16_t SensorEndpoint::comPort()
{
    // An unset or non-numeric variable reads as 0, which start() refuses.
    return std::int16_t(qEnvironmentVariableIntValue("CO2_SENSOR_PORT"));
}

QList<sensor::LoggedExchange> SensorEndpoint::comPortExchanges()
{
    // Wine shows the Unix file system as drive Z:.
    QFile log(QStringLiteral("Z:") + qEnvironmentVariable("CO2_SENSOR_LOG"));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return exchangesIn(QString::fromLatin1(log.readAll()).split(QLatin1Char('\n')));
}

#ifdef Q_OS_WIN

bool SensorEndpoint::offers(const QStringList &options) const
{
    // A text search: the options must stand side by side and in this order in the variable. An
    // empty list matches whatever it holds.
    return qEnvironmentVariable("CO2_SENSOR_OPTIONS").contains(options.join(QLatin1Char(' ')));
}

bool SensorEndpoint::start(ToolFixture &tool, const QStringList &options)
{
    if (comPort() <= 0) {
        m_error = QStringLiteral("no sensor on a COM port: run by scripts/windows/test.sh");
        return false;
    }
    if (!offers(options)) {
        m_error = QStringLiteral("the COM port's sensor runs without ") + options.join(QLatin1Char(' '));
        return false;
    }
    tool.writeCommSet(QByteArray::number(comPort()) + ",19200\r\n");
    return true;
}

QList<sensor::LoggedExchange> SensorEndpoint::exchanges()
{
    return comPortExchanges();
}

#else

bool SensorEndpoint::offers(const QStringList &) const
{
    return true;
}

bool SensorEndpoint::start(ToolFixture &tool, const QStringList &options)
{
    // A second call replaces the earlier process, whose destructor stops it before the new one
    // takes over the link.
    m_process = std::make_unique<VirtualSensorProcess>();
    if (!m_process->start(tool.programDir() + QStringLiteral("/ports/COM4"), options)) {
        m_error = QStringLiteral("the virtual sensor did not start: ") + m_process->errorOutput();
        return false;
    }
    tool.writeCommSet("4,19200\r\n");
    return true;
}

QList<sensor::LoggedExchange> SensorEndpoint::exchanges()
{
    return m_process ? m_process->exchanges() : QList<sensor::LoggedExchange>();
}

#endif

} // namespace co2::test
