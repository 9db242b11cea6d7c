#include "app/session_log.h"

#include "app/exchange_monitor.h"
#include "core/exchange_values.h"
#include "core/session_log_format.h"
#include "core/texts.h"
#include "platform/code_page.h"
#include "platform/message_box.h"

#include <QDateTime>
#include <QDir>

namespace co2 {

namespace {

LocalDateTime localDateTime(WallTime wall)
{
    const auto ms = std::chrono::time_point_cast<std::chrono::milliseconds>(wall).time_since_epoch().count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec(),
            local.offsetFromUtc() / 60};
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

} // namespace

SessionLog::SessionLog(ExchangeMonitor &monitor, MessageBoxes &boxes, QObject *parent)
    : QObject(parent), m_monitor(monitor), m_boxes(boxes)
{
    connect(&monitor, &ExchangeMonitor::judged, this, [this](const Exchange &exchange) {
        if (isActive())
            write(exchange);
    });
}

SessionLog::~SessionLog()
{
    writePending();
}

bool SessionLog::start(const QString &path)
{
    stop();
    m_file.setFileName(path);
    m_goodSize = 0;
    // Unbuffered: each row goes to the system in one write, and a failed one can be cut off again.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fail(QString::fromUtf8(text::kCannotOpenLog).arg(QDir::toNativeSeparators(path), m_file.errorString()));
        return false;
    }
    const std::string head = std::string(kUtf8ByteOrderMark) + sessionLogHeader();
    if (!writeAndFlush(QByteArray::fromStdString(head)))
        return false;
    m_startedAt = std::chrono::steady_clock::now();
    emit activeChanged(true);
    return true;
}

void SessionLog::stop()
{
    writePending();
    if (!isActive())
        return;
    m_file.close();
    emit activeChanged(false);
}

void SessionLog::writePending()
{
    if (!isActive())
        return;
    for (const Exchange &exchange : m_monitor.pending())
        if (isActive()) // a failed row stopped the log
            write(exchange);
}

void SessionLog::write(const Exchange &exchange)
{
    // An exchange under way when the log started has a negative time.
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(exchange.sentAt - m_startedAt);
    const std::string row = sessionLogRow(exchange, localDateTime(exchange.sentWall), sinceStart.count(),
                                          valueText(exchange));
    writeAndFlush(QByteArray::fromStdString(row));
}

bool SessionLog::writeAndFlush(const QByteArray &bytes)
{
    if (m_file.write(bytes) == bytes.size() && m_file.flush()) {
        m_goodSize = m_file.size();
        return true;
    }
    // A row cut off by a full disk would end the file in half a row.
    m_file.resize(m_goodSize);
    fail(QString::fromUtf8(text::kCannotWriteLog)
             .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
    return false;
}

void SessionLog::fail(const QString &message)
{
    const bool wasActive = isActive();
    m_file.close();
    if (wasActive)
        emit activeChanged(false);
    QMetaObject::invokeMethod(this, [this, message] { m_boxes.show(message); }, Qt::QueuedConnection);
}

} // namespace co2
