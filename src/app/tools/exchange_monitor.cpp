#include "app/tools/exchange_monitor.h"

#include "core/exchange_values.h"
#include "platform/serial_facility.h"

namespace co2 {

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

} // namespace

ExchangeMonitor::ExchangeMonitor(std::function<QByteArray()> unreadBytes, QObject *parent)
    : QObject(parent), m_unreadBytes(std::move(unreadBytes))
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_settleTimer, &QTimer::timeout, this, &ExchangeMonitor::settle);
}

void ExchangeMonitor::requestWritten(std::int16_t kind, const Frame &frame, std::span<const std::uint8_t> unread,
                                     MonotonicTime at)
{
    m_settleTimer.stop();
    if (const auto closed = m_observer.requestWritten(kind, frame, unread, at, std::chrono::system_clock::now()))
        record(*closed);
    ++m_changes;
}

void ExchangeMonitor::serialEvent(int commEvent, std::span<const std::uint8_t> bytes, MonotonicTime at)
{
    if (commEvent != ReceiveEvent)
        return;
    m_observer.received(bytes, at);
    armSettle();
    ++m_changes;
}

void ExchangeMonitor::clear()
{
    m_observer.clearCounts();
    m_quality.clear();
    m_trend.clear();
    ++m_changes;
}

void ExchangeMonitor::settle()
{
    const QByteArray unread = m_unreadBytes();
    if (const auto closed = m_observer.settle(bytesOf(unread), std::chrono::steady_clock::now())) {
        record(*closed);
        ++m_changes;
    } else {
        armSettle();
    }
}

void ExchangeMonitor::armSettle()
{
    const auto time = m_observer.settleTime();
    if (!time)
        return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*time - std::chrono::steady_clock::now());
    m_settleTimer.start(std::max(wait, std::chrono::milliseconds(0)));
}

void ExchangeMonitor::record(const Exchange &exchange)
{
    m_quality.add(exchange);
    if (const auto ppm = co2Reading(exchange))
        m_trend.add(millisecondsOf(exchange.replyAt()), millisecondsOf(exchange.replyWall()), *ppm);
    emit judged(exchange);
}

} // namespace co2
