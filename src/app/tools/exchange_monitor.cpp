/*
 * Turns the traffic of a serial line into judged exchanges and keeps the readings and counts they
 * give. Requests and received bytes go to m_observer, which returns the exchanges they close;
 * record adds each to the counts, puts its CO2 reading, if it has one, in the trend, and emits
 * judged. After each step armWatch sets a single-shot timer for the time the observer names next,
 * so an exchange can also end when nothing more arrives.
 */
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

ExchangeMonitor::ExchangeMonitor(std::function<QByteArray()> unreadBytes,
                                 std::function<std::optional<CyclicPace>()> cyclicPace, QObject *parent)
    : QObject(parent), m_unreadBytes(std::move(unreadBytes)), m_cyclicPace(std::move(cyclicPace))
{
    m_watchTimer.setSingleShot(true);
    m_watchTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_watchTimer, &QTimer::timeout, this, &ExchangeMonitor::watch);
}

void ExchangeMonitor::requestWritten(std::int16_t kind, const Frame &frame, std::span<const std::uint8_t> unread,
                                     MonotonicTime at)
{
    record(m_observer.requestWritten(kind, frame, unread, at, std::chrono::system_clock::now()));
    armWatch();
}

void ExchangeMonitor::serialEvent(int commEvent, std::span<const std::uint8_t> bytes, MonotonicTime at)
{
    if (commEvent != ReceiveEvent)
        return;
    record(m_observer.received(bytes, at, std::chrono::system_clock::now()));
    armWatch();
}

void ExchangeMonitor::clear()
{
    m_observer.clearCounts();
    m_quality.clear();
    m_trend.clear();
}

std::vector<Exchange> ExchangeMonitor::pending() const
{
    // Finished on a copy, so the exchange under way stays open in m_observer and is still judged
    // in its turn.
    ExchangeObserver copy = m_observer;
    const QByteArray unread = m_unreadBytes();
    return copy.finish(bytesOf(unread), std::chrono::steady_clock::now(), std::chrono::system_clock::now());
}

void ExchangeMonitor::watch()
{
    const QByteArray unread = m_unreadBytes();
    record(m_observer.watch(bytesOf(unread), std::chrono::steady_clock::now(), std::chrono::system_clock::now()));
    armWatch();
}

void ExchangeMonitor::armWatch()
{
    const auto time = m_observer.nextWatch();
    if (!time) {
        m_watchTimer.stop();
        return;
    }
    // Rounded up so the timer is not set too early: 2.3 ms left becomes a wait of 3 ms. A time
    // already past gives 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*time - std::chrono::steady_clock::now());
    m_watchTimer.start(std::max(wait, std::chrono::milliseconds(0)));
}

void ExchangeMonitor::record(const std::vector<Exchange> &closed)
{
    for (const Exchange &exchange : closed) {
        m_quality.add(exchange);
        if (const auto ppm = co2Reading(exchange))
            m_trend.add(millisecondsOf(exchange.replyAt()), millisecondsOf(exchange.replyWall()), *ppm);
        emit judged(exchange);
    }
}

} // namespace co2
