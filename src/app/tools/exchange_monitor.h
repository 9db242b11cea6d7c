#pragma once
// Watches the exchanges for the added tools: judges them (ExchangeObserver), counts the link's
// quality and keeps the CO2 readings over time. It runs from start-up, whether a tool is open or
// not, so that a trend opened later shows what went before. While an exchange is open it looks at
// the bytes waiting in the port's buffer when the observer asks (nextWatch), which leaves them and
// the window's receive event as they are.

#include "app/link/transaction_listener.h"
#include "app/tools/exchange_history.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

namespace co2 {

class ExchangeMonitor final : public QObject, public TransactionListener, public ExchangeHistory {
    Q_OBJECT
public:
    // unreadBytes: the bytes waiting in the port's buffer, left there; cyclicPace: the cyclic run
    // going now, if any.
    ExchangeMonitor(std::function<QByteArray()> unreadBytes, std::function<std::optional<CyclicPace>()> cyclicPace,
                    QObject *parent = nullptr);

    void requestWritten(std::int16_t kind, const Frame &frame, std::span<const std::uint8_t> unread,
                        MonotonicTime at) override;
    void serialEvent(int commEvent, std::span<const std::uint8_t> bytes, MonotonicTime at) override;

    const TrendStore &trend() const override { return m_trend; }
    const LinkQuality &quality() const override { return m_quality; }
    std::uint64_t requests() const override { return m_observer.requests(); }
    std::uint64_t lateReplies() const override { return m_observer.lateReplies(); }
    // Clears the readings and the counts; an exchange under way is still judged when it ends.
    void clear() override;
    std::optional<CyclicPace> cyclicPace() const override { return m_cyclicPace(); }
    // What is open now (an exchange under way, unasked bytes), judged as it stands and left open
    // here: the last rows of a log that ends now.
    std::vector<Exchange> pending() const;

signals:
    void judged(const co2::Exchange &exchange);

private:
    void watch();
    void armWatch();
    void record(const std::vector<Exchange> &closed);

    std::function<QByteArray()> m_unreadBytes;
    std::function<std::optional<CyclicPace>()> m_cyclicPace;
    ExchangeObserver m_observer;
    LinkQuality m_quality;
    TrendStore m_trend;
    QTimer m_watchTimer;
};

} // namespace co2
