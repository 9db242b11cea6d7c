/*
 * Runs the virtual sensor as a child process and learns what it did from its log file. start()
 * returns true once the sensor is ready, and stop() ends it. Each query rereads the whole log, so
 * it also works after stop().
 */
#include "sensor_child.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace co2::bench {

SensorChild::SensorChild(QString program, QString logPath)
    : m_program(std::move(program)), m_logPath(std::move(logPath))
{
}

SensorChild::~SensorChild()
{
    stop();
}

bool SensorChild::start(const QString &linkPath, const QStringList &arguments)
{
    m_process.setProgram(m_program);
    m_process.setArguments(QStringList{QStringLiteral("--link"), linkPath} + arguments);
    // Truncates the file, so a ready line from an earlier run cannot satisfy the wait below.
    m_process.setStandardOutputFile(m_logPath);
    m_process.setStandardErrorFile(m_logPath + QStringLiteral(".err"));
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        const QStringList lines = logLines();
        if (!lines.isEmpty() && lines.first().startsWith(QStringLiteral("ready")) && QFileInfo(linkPath).isSymLink())
            return true;
        QThread::msleep(10);
    }
    // The child may still be running here; stop() or the destructor ends it.
    return false;
}

void SensorChild::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QStringList SensorChild::logLines() const
{
    QFile log(m_logPath);
    // An unreadable log counts as empty: start() keeps polling and ignoredLines() gives 0.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SensorChild::exchangeLines() const
{
    return logLines().filter(QStringLiteral(" request "));
}

int SensorChild::ignoredLines() const
{
    return int(logLines().filter(QStringLiteral(" ignored ")).size());
}

} // namespace co2::bench
