#pragma once
// A request line in memory for the bus tests: each request is answered by a function of its frame
// (nothing: silence) once the event loop runs, judged as the line judges, one at a time in order.
// It records the requests in the order they went on the line and the most that ever waited.

#include "app/link/request_line.h"

#include <QTimer>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace co2::test {

class ScriptedLine final : public RequestLine {
public:
    using Answer = std::function<std::vector<std::uint8_t>(const Frame &request)>;

    explicit ScriptedLine(Answer answer, std::int32_t baud = 19200) : m_answer(std::move(answer)), m_baud(baud) { }

    bool send(const LineRequest &request, Done done) override
    {
        if (!m_open)
            return false;
        m_waiting.push_back({request, std::move(done)});
        mostWaiting = std::max(mostWaiting, m_waiting.size());
        if (m_waiting.size() == 1)
            QTimer::singleShot(0, this, [this] { answerFirst(); });
        return true;
    }
    void cancel() override { m_waiting.clear(); }
    bool isOpen() const override { return m_open; }
    std::int32_t baud() const override { return m_baud; }

    void loseLine()
    {
        m_open = false;
        m_waiting.clear();
        emit lost();
    }

    std::vector<Frame> sent;
    std::size_t mostWaiting = 0;

private:
    void answerFirst()
    {
        if (m_waiting.empty())
            return;
        auto [request, done] = std::move(m_waiting.front());
        m_waiting.pop_front();
        sent.push_back(request.frame);
        Exchange exchange;
        exchange.number = sent.size();
        exchange.kind = request.kind;
        exchange.request = request.frame;
        exchange.reply = m_answer(request.frame);
        exchange.verdict = exchange.reply.empty() ? Verdict::unanswered : judgeReply(request.frame, exchange.reply);
        if (!exchange.reply.empty())
            exchange.responseTime = std::chrono::milliseconds(5 + request.frame[0] % 5);
        if (!m_waiting.empty())
            QTimer::singleShot(0, this, [this] { answerFirst(); });
        done(exchange);
    }

    Answer m_answer;
    std::int32_t m_baud;
    bool m_open = true;
    std::deque<std::pair<LineRequest, Done>> m_waiting;
};

// A reply to a read as a sensor at `from` gives it: the registers' values, the CRC fitted.
inline std::vector<std::uint8_t> readReply(std::uint8_t from, std::uint8_t function, const std::vector<int> &registers)
{
    std::vector<std::uint8_t> reply{from, function, std::uint8_t(registers.size() * 2)};
    for (const int value : registers) {
        reply.push_back(std::uint8_t(value >> 8));
        reply.push_back(std::uint8_t(value & 0xFF));
    }
    const std::uint16_t crc = crc16Modbus(reply);
    reply.push_back(std::uint8_t(crc & 0xFF));
    reply.push_back(std::uint8_t(crc >> 8));
    return reply;
}

} // namespace co2::test
