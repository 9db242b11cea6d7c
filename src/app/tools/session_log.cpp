/*
 * Writes judged exchanges as rows of a CSV file and cuts a half-written row off again when a write
 * fails. A row passes from the monitor's signal or writeToolExchange() through write(), then
 * splitBefore(), which may first change to the next file, and writeAndFlush(), which also starts
 * the one-second sync timer. Whether m_file is open is the on/off state, so stop() and
 * writePending() ask isActive() again after a step that can fail. Write errors end in fail(),
 * which closes the file; m_goodSize is the size it is cut back to.
 */
#include "app/tools/session_log.h"

#include "app/tools/exchange_monitor.h"
#include "core/exchange_values.h"
#include "core/texts.h"
#include "platform/code_page.h"
#include "platform/message_box.h"
#include "platform/system_error_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace co2 {

namespace {

// The offset is in minutes: Qt gives seconds, so UTC+8 is 28800 / 60 = 480.
LocalDateTime localDateTime(WallTime wall)
{
    const auto ms = std::chrono::time_point_cast<std::chrono::milliseconds>(wall).time_since_epoch().count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(),   date.month(),  date.day(),  time.hour(),
            time.minute(), time.second(), time.msec(), local.offsetFromUtc() / 60};
}

std::string valueText(const Exchange &exchange)
{
    const DecodedValue value = decodedValue(exchange);
    if (const auto *text = std::get_if<std::string>(&value))
        return *text;
    if (const auto *bytes = std::get_if<DeviceTextBytes>(&value))
        return decodeDeviceText(*bytes).toStdString();
    return {};
}

// Written at the start of an empty file and compared by continuable(), so after a change of the
// header, files with the old one are refused.
QByteArray logHead()
{
    return QByteArray::fromStdString(std::string(kUtf8ByteOrderMark) + sessionLogHeader());
}

// Empty, or starting as a log of this format does.
bool continuable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && (file.size() == 0 || file.read(logHead().size()) == logHead());
}

} // namespace

SessionLog::SessionLog(ExchangeMonitor &monitor, MessageBoxes &boxes, QObject *parent)
    : QObject(parent), m_monitor(monitor), m_boxes(boxes)
{
    connect(&monitor, &ExchangeMonitor::judged, this, [this](const Exchange &exchange) {
        if (isActive() && !writtenAsPending(exchange))
            write(exchange);
    });
    m_syncDue.setSingleShot(true);
    m_syncDue.setInterval(1000);
    connect(&m_syncDue, &QTimer::timeout, this, [this] {
        if (const QString reason = m_sync(m_file); !reason.isEmpty())
            fail(QString::fromUtf8(text::kLogNotSynced).arg(QDir::toNativeSeparators(m_path), reason));
    });
}

SessionLog::~SessionLog()
{
    writePending();
    close();
}

bool SessionLog::start(const QString &path)
{
    // Ends a log still going first, so its pending rows reach the old file before m_path changes.
    stop();
    m_path = path;
    m_firstPath = path;
    if (const QString refusal = open(path); !refusal.isEmpty()) {
        fail(QString::fromUtf8(text::kCannotOpenLog).arg(QDir::toNativeSeparators(path), refusal));
        return false;
    }
    if (!writeFileHead())
        return false;
    m_startedAt = std::chrono::steady_clock::now();
    emit activeChanged(true);
    return true;
}

void SessionLog::setSplit(Split split, qint64 maxBytes)
{
    m_split = split;
    m_splitBytes = maxBytes;
}

// A size of 0 brings the header; otherwise only a context row is added. m_goodSize is taken before
// writing, so a failed head is cut back to what the file held. m_headSize then marks where
// exchange rows start, which splitBefore() needs.
bool SessionLog::writeFileHead()
{
    m_goodSize = m_file.size();
    SessionContext context = m_context ? m_context() : SessionContext{};
    context.tool = (QStringLiteral("co2tool ") + QCoreApplication::applicationVersion()).trimmed().toStdString();
    const QByteArray contextRow = QByteArray::fromStdString(
        sessionLogContextRow(context, localDateTime(std::chrono::system_clock::now())));
    if (!writeAndFlush(m_goodSize == 0 ? logHead() + contextRow : contextRow))
        return false;
    m_headSize = m_file.size();
    m_fileDate = QDate::currentDate();
    return true;
}

// By size, a file of 99,999,900 bytes with a limit of 100,000,000 still takes a row of 100 bytes,
// but a row of 101 starts the next file. size > m_headSize lets a file have at least one row, so a
// row longer than the limit does not leave a file with only its head. By day, only a later date
// splits: a row with an earlier date stays in the current file.
bool SessionLog::splitBefore(const QDate &rowDate, qint64 rowBytes)
{
    const qint64 size = m_file.size();
    const bool due = m_kind == LogFileKind::regular
        && (m_split == Split::daily ? rowDate > m_fileDate
                                    : m_split == Split::bySize && size > m_headSize && size + rowBytes > m_splitBytes);
    if (!due)
        return true;
    const QString next = nextFilePath(rowDate);
    QString message;
    if (const QString reason = close(); !reason.isEmpty())
        message = QString::fromUtf8(text::kLogNotSynced).arg(QDir::toNativeSeparators(m_path), reason);
    else if (const QString refusal = open(next); !refusal.isEmpty())
        message = QString::fromUtf8(text::kCannotOpenLog).arg(QDir::toNativeSeparators(next), refusal);
    if (!message.isEmpty()) {
        emit activeChanged(false); // closed above: fail() no longer sees it open
        fail(message);
        return false;
    }
    m_path = next;
    if (!writeFileHead())
        return false;
    // writeFileHead() set today's date. A row sent just before midnight but written after it opens
    // a file named for the earlier day; keeping that day here lets the next day's first row start
    // its own file.
    m_fileDate = rowDate;
    return true;
}

// Named after the first file, so endings do not pile up: by size run.csv goes on as run-2.csv,
// then run-3.csv; by day the date is added, and a number from 2 on only if that name exists.
QString SessionLog::nextFilePath(const QDate &date) const
{
    const QFileInfo first(m_firstPath);
    const QString stem = first.dir().filePath(first.completeBaseName());
    const QString suffix = first.suffix().isEmpty() ? QString() : QLatin1Char('.') + first.suffix();
    const QString day = m_split == Split::daily ? QLatin1Char('-') + date.toString(QStringLiteral("yyyyMMdd"))
                                                : QString();
    for (int n = m_split == Split::daily ? 1 : 2;; ++n) {
        const QString path = stem + day + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + suffix;
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString SessionLog::open(const QString &path)
{
    const auto opened = openForAppending(m_file, path);
    if (const auto *refusal = std::get_if<QString>(&opened))
        return *refusal;
    m_kind = std::get<LogFileKind>(opened);
    if (m_kind != LogFileKind::regular)
        return {};
    // The lock beside the file: a copy that crashed leaves none that counts. Where none can be
    // made (a folder this user may not write to) the log goes on without: appending loses nothing.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // a log written for hours is still held
    if (!lock->tryLock() && lock->error() == QLockFile::LockFailedError) {
        m_file.close();
        return QString::fromUtf8(text::kLogHeldElsewhere);
    }
    if (lock->isLocked())
        m_lock = std::move(lock);
    // Checked only after the lock was tried; on refusal close() gives the lock up again.
    if (!continuable(path)) {
        close();
        return QString::fromUtf8(text::kLogOtherContent);
    }
    return {};
}

void SessionLog::stop()
{
    writePending();
    if (!isActive())
        return;
    const QString reason = close();
    emit activeChanged(false);
    if (!reason.isEmpty())
        m_boxes.showWithoutWaiting(
            QString::fromUtf8(text::kLogNotSynced).arg(QDir::toNativeSeparators(m_path), reason));
}

QString SessionLog::close()
{
    QString reason;
    // A running timer means rows not yet synced; that must happen while the file is still open.
    if (m_syncDue.isActive()) {
        m_syncDue.stop();
        reason = m_sync(m_file);
    }
    m_file.close();
    m_lock.reset();
    return reason;
}

void SessionLog::writePending()
{
    if (!isActive())
        return;
    for (const Exchange &exchange : m_monitor.pending()) {
        if (!isActive()) // a failed row stopped the log
            return;
        write(exchange);
        // When it really closes, during a later log, it is not written again.
        if (exchange.asked())
            m_pendingWritten.lastRequest = exchange.number;
        else
            m_pendingWritten.unaskedSince = exchange.sentAt;
    }
}

// Relies on request numbers rising: if request 41 was written while open as a log ended, its later
// closing is skipped and 42 is logged. Unasked bytes are recognised by their start time instead.
bool SessionLog::writtenAsPending(const Exchange &exchange) const
{
    return exchange.asked() ? exchange.number <= m_pendingWritten.lastRequest
                            : m_pendingWritten.unaskedSince == exchange.sentAt;
}

void SessionLog::write(const Exchange &exchange, std::string_view mark)
{
    // An exchange under way when the log started has a negative time.
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(exchange.sentAt - m_startedAt);
    const LocalDateTime time = localDateTime(exchange.sentWall);
    const std::string label = m_labelOf && exchange.asked() ? m_labelOf(exchange.request[0]) : std::string();
    const std::string row = sessionLogRow(exchange, time, sinceStart.count(), valueText(exchange), mark, label);
    // False means the next file could not be started, which is already reported; the row is then
    // dropped.
    if (splitBefore(QDate(time.year, time.month, time.day), qint64(row.size())))
        writeAndFlush(QByteArray::fromStdString(row));
}

void SessionLog::writeToolExchange(const Exchange &exchange, std::string_view mark)
{
    if (isActive())
        write(exchange, mark);
}

bool SessionLog::writeAndFlush(const QByteArray &bytes)
{
    // A write the system cuts short gives no reason; the next one, refused, gives it.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 part = m_file.write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            break;
        written += part;
    }
    // Buffered bytes may be refused only at the flush, so a row counts as written after both.
    if (written == bytes.size() && m_file.flush()) {
        m_goodSize = m_file.size();
        // Not restarted while running: rows arriving every 50 ms would otherwise put the sync off
        // for good.
        if (m_kind == LogFileKind::regular && !m_syncDue.isActive())
            m_syncDue.start();
        return true;
    }
    const QString reason = fileErrorText(m_file); // before cutting off, which sets its own
    // A row cut off by a full disk would end the file in half a row.
    if (m_kind == LogFileKind::regular)
        m_file.resize(m_goodSize);
    fail(QString::fromUtf8(text::kCannotWriteLog).arg(QDir::toNativeSeparators(m_path), reason));
    return false;
}

void SessionLog::fail(const QString &message)
{
    const bool wasActive = isActive();
    close();
    if (wasActive)
        emit activeChanged(false);
    QMetaObject::invokeMethod(
        this, [this, message] { m_boxes.showWithoutWaiting(message); }, Qt::QueuedConnection);
}

} // namespace co2
