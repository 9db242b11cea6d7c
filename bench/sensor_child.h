#pragma once
// The virtual sensor as a child of the bench, its log going straight to a file so that the bench
// process spends nothing on reading it while it measures.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace co2::bench {

class SensorChild {
public:
    SensorChild(QString program, QString logPath);
    ~SensorChild();
    SensorChild(const SensorChild &) = delete;
    SensorChild &operator=(const SensorChild &) = delete;

    // Starts the sensor on a pseudo-terminal linked at linkPath and waits for its ready line.
    bool start(const QString &linkPath, const QStringList &arguments);
    // SIGTERM to the sensor's PID and a wait for its end (SIGKILL if it does not end).
    void stop();

    // The exchange lines of the log: "<time> request <hex> | reply <hex> | fault <names> | device <address>".
    QStringList exchangeLines() const;
    // Lines for bytes that formed no frame.
    int ignoredLines() const;

private:
    QStringList logLines() const;

    QString m_program;
    QString m_logPath;
    QProcess m_process;
};

} // namespace co2::bench
