#pragma once
// The session log: one CSV row per judged exchange, each flushed as it is written and synced to
// the disk within a second (so a crash or power cut loses at most the last second); when the log
// ends (stopped, or the tool closed) what is still open is written as it stands. A file that
// cannot be opened or written (a full disk) is reported once, in a box that leaves the run going;
// the run goes on without the log and the rows written so far stay in the file.
//
// Each file starts with the header and a context row (the window's port, rate and address when it
// started); a log continued by a later run gets a context row of its own. A long run may be split
// into files, a new one each day or when the next row would pass a size: the next file is named
// after the first with the date or a sequence number, starts with the header and a context row,
// and every row lies whole in one file.

#include "core/exchange_observer.h"
#include "core/session_log_format.h"
#include "platform/log_file.h"

#include <QDate>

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
    // The file written now (after a split, not the one started with).
    QString path() const { return m_path; }

    enum class Split { none, daily, bySize };
    static constexpr qint64 kDefaultSplitBytes = 100 * 1000 * 1000; // about 12 hours at 50 ms
    // From the next row on; the size only counts for bySize.
    void setSplit(Split split, qint64 maxBytes = kDefaultSplitBytes);
    Split split() const { return m_split; }
    // What the context rows record, asked each time one is written.
    void setContextSource(std::function<SessionContext()> source) { m_context = std::move(source); }
    // A tool's exchange: on the window's shared line (the bus table's, logged like the window's
    // own), or a probe on a line of the tool's own (the sensor finder's), its request kind after mark.
    void writeToolExchange(const Exchange &exchange, std::string_view mark = {});
    // The label of an address in the last column (the bus table's); none: no labels.
    void setAddressLabels(std::function<std::string(std::uint8_t address)> labelOf) { m_labelOf = std::move(labelOf); }
    // How the rows are put onto the disk (syncToDisk unless a test says otherwise).
    void setDiskSync(std::function<QString(QFile &)> sync) { m_sync = std::move(sync); }

signals:
    void activeChanged(bool active);

private:
    // The reason when the file is refused.
    QString open(const QString &path);
    void write(const Exchange &exchange, std::string_view mark = {});
    // The header (a new or empty file) and the context row; false after the message when it fails.
    bool writeFileHead();
    // Goes on in the next file when the row is due to start one; false after the message when the
    // next file cannot be opened.
    bool splitBefore(const QDate &rowDate, qint64 rowBytes);
    QString nextFilePath(const QDate &date) const;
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
    QString m_firstPath; // the file the log was started with: the next files are named after it
    QFile m_file;
    Split m_split = Split::none;
    qint64 m_splitBytes = kDefaultSplitBytes;
    std::function<SessionContext()> m_context;
    QDate m_fileDate; // the local date the current file started
    qint64 m_headSize = 0; // the current file's size before its first exchange row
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
