#pragma once
// The session log: one CSV row per judged exchange, each flushed as it is written; when the log
// ends (stopped, or the tool closed) what is still open is written as it stands. A file that
// cannot be opened or written (a full disk) is reported once; the run goes on without the log and
// the rows written so far stay in the file.

#include "core/exchange_observer.h"

#include <QFile>
#include <QObject>
#include <QString>

namespace co2 {

class ExchangeMonitor;
class MessageBoxes;

class SessionLog final : public QObject {
    Q_OBJECT
public:
    SessionLog(ExchangeMonitor &monitor, MessageBoxes &boxes, QObject *parent = nullptr);
    ~SessionLog() override;

    // Replaces the file with the byte-order mark and the header; false (and the message) when it
    // cannot be written.
    bool start(const QString &path);
    void stop();
    bool isActive() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }

signals:
    void activeChanged(bool active);

private:
    void write(const Exchange &exchange);
    // The exchange under way, and any unasked bytes, before the file closes.
    void writePending();
    bool writeAndFlush(const QByteArray &bytes);
    // Closes the file and shows the message once the current handler has returned, so that no
    // message box opens in the middle of a send.
    void fail(const QString &message);

    ExchangeMonitor &m_monitor;
    MessageBoxes &m_boxes;
    QFile m_file;
    MonotonicTime m_startedAt{};
    qint64 m_goodSize = 0; // the file's size after the last complete row
};

} // namespace co2
