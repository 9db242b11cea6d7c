#pragma once
// The virtual sensor (build/bin/virtual-sensor) run as a child process of a test.
//
//   VirtualSensorProcess sensor;
//   QVERIFY(sensor.start(dir.filePath("COM4"), {"--no-timing"}));   // waits for the ready line
//   ... open sensor.linkPath() as the serial port ...
//   QTRY_VERIFY(sensor.exchangeLines().size() == 1);
//
// The destructor stops the sensor by its PID (SIGTERM, then SIGKILL if it does not end in time).

#include "sensor_log.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace co2::test {

class VirtualSensorProcess {
public:
    VirtualSensorProcess();
    ~VirtualSensorProcess();
    VirtualSensorProcess(const VirtualSensorProcess &) = delete;
    VirtualSensorProcess &operator=(const VirtualSensorProcess &) = delete;

    // Starts the sensor on a pseudo-terminal linked at linkPath, with further command-line
    // arguments, and processes events until it reports "ready" and the link exists. False when
    // it ended first (see exitCode() and errorOutput()) or was not ready within timeoutMs.
    bool start(const QString &linkPath, const QStringList &extraArguments = {}, int timeoutMs = 10000);
    // Runs the sensor with the given arguments (no --link added) until it ends; its exit code,
    // or -1 when it did not end within timeoutMs.
    int runToExit(const QStringList &arguments, int timeoutMs = 10000);

    // SIGTERM to the sensor's PID and a wait for its end; SIGKILL if it does not end in time.
    // Returns the exit code (-1 after a kill or when it was not running).
    int stop(int timeoutMs = 5000);

    bool isRunning() const;
    qint64 pid() const;
    QString linkPath() const { return linkPath_; }
    // The pseudo-terminal's device, as the ready line names it ("/dev/pts/7").
    QString deviceName() const { return deviceName_; }
    int exitCode() const;
    // Everything written to standard error so far.
    QString errorOutput();

    // Every complete line the sensor wrote on standard output so far, the ready line first.
    QStringList logLines();
    // The exchange lines only ("<time> request <hex> | reply <hex> | fault <names> | device <address>").
    QStringList exchangeLines();
    // The same, read.
    QList<sensor::LoggedExchange> exchanges();

private:
    void collectOutput();

    QProcess process_;
    QString linkPath_;
    QString deviceName_;
    QByteArray partialLine_;
    QStringList lines_;
    QString errorOutput_;
};

} // namespace co2::test
