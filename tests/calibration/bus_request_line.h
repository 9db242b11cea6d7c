#pragma once
// A request line whose far end is the virtual sensor's bus in memory: each request answered in
// turn on the event loop and judged as the real lines judge it, every frame kept for the test
// (the wire). The bus's time runs fast: one of its seconds every secondMs of the test's.

#include "app/link/request_line.h"
#include "sensor_bus.h"

#include <QList>
#include <QTimer>

#include <deque>

namespace co2::test {

class BusRequestLine final : public RequestLine {
public:
    BusRequestLine(const std::vector<sensor::DeviceSettings> &devices, sensor::FaultPlan faults, int secondMs)
        : m_bus(devices, std::move(faults))
    {
        m_clock.setInterval(secondMs);
        QObject::connect(&m_clock, &QTimer::timeout, this, [this] { m_bus.advanceOneSecond(); });
        m_clock.start();
        m_turn.setSingleShot(true);
        m_turn.setInterval(1);
        QObject::connect(&m_turn, &QTimer::timeout, this, &BusRequestLine::answerNext);
    }

    bool send(const LineRequest &request, Done done) override
    {
        if (!m_open)
            return false;
        m_waiting.push_back({request, std::move(done)});
        m_turn.start();
        return true;
    }
    void cancel() override { m_waiting.clear(); }
    bool isOpen() const override { return m_open; }
    std::int32_t baud() const override { return 19200; }

    void lose()
    {
        m_open = false;
        m_waiting.clear();
        emit lost();
    }
    // A request straight to the bus, past the line (setting a sensor up).
    void answerNow(const Frame &frame) { m_bus.answer(frame); }
    sensor::SensorBus &bus() { return m_bus; }
    const QList<Frame> &wire() const { return m_wire; }

private:
    struct Waiting {
        LineRequest request;
        Done done;
    };

    void answerNext()
    {
        if (m_waiting.empty())
            return;
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_wire.append(next.request.frame);
        Exchange exchange;
        exchange.kind = next.request.kind;
        exchange.request = next.request.frame;
        exchange.sentAt = std::chrono::steady_clock::now();
        exchange.reply = m_bus.answer(next.request.frame).transmission.reply;
        exchange.verdict = exchange.reply.empty() ? Verdict::unanswered : judgeReply(exchange.request, exchange.reply);
        next.done(exchange);
        if (!m_waiting.empty())
            m_turn.start();
    }

    sensor::SensorBus m_bus;
    QTimer m_clock, m_turn;
    std::deque<Waiting> m_waiting;
    QList<Frame> m_wire;
    bool m_open = true;
};

} // namespace co2::test
