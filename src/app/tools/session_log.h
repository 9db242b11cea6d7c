#pragma once
// The session log: one CSV row per judged exchange, each flushed as it is written and synced to
// the disk within a second (so a crash or power cut loses at most the last second); when the log
// ends (stopped, or the tool closed) what is still open is written as it stands. A file that
// cannot be opened or written (a full disk) is reported once, in a box that leaves the run going;
// the run goes on without the log and the rows written so far stay in the file.

#include "core/exchange_observer.h"
#include "platform/log_file.h"

#include <QFile>
#include <QObject>

#include <QString>
#include <QTimer>
#include <optional>

#include <functional>
#include <memory>

class QLockFile;

namespace co2 {

class ExchangeMonitor;
class MessageBoxes;

class SessionLog final : public QObject {
    Q_OBJECT
public:
    SessionLog(ExchangeMonitor &monitor, MessageBoxes &boxes, QObject *parent = nullptr);
    ~SessionLog() override;

    // Logs to path from now on. A log of this format is continued after its last row, a new or
    // empty file gets the byte-order mark and the header; a file with other content, one that
    // another running copy writes, or what cannot be opened without waiting is left as it is:
    // false, and the message.
    bool start(const QString &path);
    void stop();
    bool isActive() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    // A tool's exchange on the window's shared line, logged like the window's own.
    void writeToolExchange(const Exchange &exchange);
    // The label of an address in the last column (the bus table's); none: no labels.
    void setAddressLabels(std::function<std::string(std::uint8_t address)> labelOf) { m_labelOf = std::move(labelOf); }
    // How the rows are put onto the disk (syncToDisk unless a test says otherwise).
    void setDiskSync(std::function<QString(QFile &)> sync) { m_sync = std::move(sync); }

signals:
    void activeChanged(bool active);

private:
    // The reason when the file is refused.
    QString open(const QString &path);
    void write(const Exchange &exchange);
    // The exchange under way, and any unasked bytes, before the file closes.
    void writePending();
    // Written by writePending when an earlier log ended.
    bool writtenAsPending(const Exchange &exchange) const;
    bool writeAndFlush(const QByteArray &bytes);
    // Syncs what is not yet on the disk, closes the file and lets go of its lock; the reason when
    // the sync failed.
    QString close();
    // Closes the file and shows the message once the current handler has returned, so that no
    // message box opens in the middle of a send; the box does not hold a cyclic run.
    void fail(const QString &message);

    ExchangeMonitor &m_monitor;
    MessageBoxes &m_boxes;
    QString m_path;
    QFile m_file;
    LogFileKind m_kind = LogFileKind::regular;
    std::unique_ptr<QLockFile> m_lock; // held while a regular file is logged to
    // Rows reach the disk within a second of being written, at most one sync a second: started by
    // the first row since the last sync.
    QTimer m_syncDue;
    std::function<QString(QFile &)> m_sync = syncToDisk;
    std::function<std::string(std::uint8_t)> m_labelOf;
    MonotonicTime m_startedAt{};
    struct {
        std::uint64_t lastRequest = 0;
        std::optional<MonotonicTime> unaskedSince;
    } m_pendingWritten;
    qint64 m_goodSize = 0; // the file's size after the last complete row
};

} // namespace co2
