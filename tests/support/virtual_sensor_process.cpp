/*
 * Runs the sensor program as a child process and turns its standard output into lines. Only
 * collectOutput() reads that output: the ready-read signal calls it while events are processed,
 * and logLines() and stop() call it to catch up. It cuts complete lines out of partialLine_, and a
 * line starting with "ready " sets deviceName_, which start() waits for.
 */
#include "virtual_sensor_process.h"

#include "sensor_log_lines.h"

#include <QFileInfo>
#include <QTest>

namespace co2::test {

VirtualSensorProcess::VirtualSensorProcess()
{
    process_.setProgram(QStringLiteral(CO2_VIRTUAL_SENSOR));
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { collectOutput(); });
}

VirtualSensorProcess::~VirtualSensorProcess()
{
    stop();
}

bool VirtualSensorProcess::start(const QString &linkPath, const QStringList &extraArguments, int timeoutMs)
{
    // A restarted sensor reports afresh.
    linkPath_ = linkPath;
    // A name left from an earlier run would end the wait below at once.
    deviceName_.clear();
    partialLine_.clear();
    lines_.clear();
    errorOutput_.clear();
    process_.setArguments(QStringList{QStringLiteral("--link"), linkPath} + extraArguments);
    process_.start();
    if (!process_.waitForStarted(timeoutMs))
        return false;
    // The wait also ends when the process does, so a sensor that fails early does not cost the
    // whole timeout; the name is therefore checked again afterwards.
    const bool ready
        = QTest::qWaitFor([this] { return !deviceName_.isEmpty() || process_.state() == QProcess::NotRunning; },
                          timeoutMs);
    return ready && !deviceName_.isEmpty() && QFileInfo(linkPath_).isSymLink();
}

// A timeout leaves the process running, for stop() or the destructor to end. Lines and error text
// of an earlier run are not cleared here.
int VirtualSensorProcess::runToExit(const QStringList &arguments, int timeoutMs)
{
    process_.setArguments(arguments);
    process_.start();
    if (!process_.waitForStarted(timeoutMs))
        return -1;
    if (!QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs))
        return -1;
    return exitCode();
}

int VirtualSensorProcess::stop(int timeoutMs)
{
    if (process_.state() == QProcess::NotRunning)
        return -1;
    process_.terminate(); // SIGTERM to the child's PID
    if (!process_.waitForFinished(timeoutMs)) {
        process_.kill();
        process_.waitForFinished(timeoutMs);
        return -1;
    }
    // Picks up what the sensor wrote between the last signal and its end.
    collectOutput();
    return exitCode();
}

bool VirtualSensorProcess::isRunning() const
{
    return process_.state() != QProcess::NotRunning;
}

qint64 VirtualSensorProcess::pid() const
{
    return process_.processId();
}

// A process ended by a signal counts as a crash and gives -1, so stop() returns a real exit code
// only if the sensor handles SIGTERM and exits by itself.
int VirtualSensorProcess::exitCode() const
{
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QString VirtualSensorProcess::errorOutput()
{
    // Reading takes the text out of the process, so it is added to what earlier calls got.
    errorOutput_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return errorOutput_;
}

QStringList VirtualSensorProcess::logLines()
{
    collectOutput();
    return lines_;
}

QStringList VirtualSensorProcess::exchangeLines()
{
    return logLines().filter(QStringLiteral(" request "));
}

QList<sensor::LoggedExchange> VirtualSensorProcess::exchanges()
{
    return exchangesIn(logLines());
}

void VirtualSensorProcess::collectOutput()
{
    // A chunk may end inside a line: "ready dev" waits here until the rest and its newline arrive.
    // Decoding only whole lines also keeps a UTF-8 character from being split.
    partialLine_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = partialLine_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(partialLine_.left(end));
        partialLine_.remove(0, end + 1);
        lines_ << line;
        if (line.startsWith(QLatin1String("ready "))) {
            // mid(7) drops "device=", so "device=/dev/pts/7" gives "/dev/pts/7".
            for (const QString &field : line.split(' '))
                if (field.startsWith(QLatin1String("device=")))
                    deviceName_ = field.mid(7);
        }
    }
}

} // namespace co2::test
