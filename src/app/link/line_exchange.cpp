/*
 * Times one request and its reply with a single timer, which first runs the time out and then,
 * once the reply has its expected length, a quiet gap set by the baud. begin() writes the request
 * and starts the timer, take() collects bytes and may restart it, and due() tells the owner to
 * call end(), which judges the reply and returns the callback for the owner to run. m_onLine is
 * empty between exchanges.
 */
#include "app/link/line_exchange.h"

#include "platform/serial_facility.h"

namespace co2 {

LineExchange::LineExchange(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LineExchange::due);
}

bool LineExchange::begin(SerialFacility &port, const LineRequest &request, RequestLine::Done done, std::int32_t baud)
{
    // An exchange still running is dropped untold, and emptying the input keeps its bytes out of
    // the new reply.
    abandon();
    port.setInBufferCount(0);
    const Frame &frame = request.frame;
    if (!port.setOutput(QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()))))
        return false;
    m_onLine = OnLine{request,
                      std::move(done),
                      baud,
                      {},
                      std::nullopt,
                      std::chrono::steady_clock::now(),
                      std::chrono::system_clock::now()};
    m_timer.start(request.timeoutMs);
    return true;
}

void LineExchange::take(const QByteArray &bytes)
{
    if (!m_onLine)
        return; // nobody asked for them
    OnLine &line = *m_onLine;
    line.reply.insert(line.reply.end(), bytes.begin(), bytes.end());
    const auto elapsed = std::chrono::steady_clock::now() - line.sentAt;
    if (line.responseTime) { // more after a complete reply: it trails, and the line must go quiet again
        // With a 200 ms time out and a reply complete at 50 ms, a stray byte at 210 ms ends the
        // exchange at once.
        if (elapsed >= std::chrono::milliseconds(line.request.timeoutMs))
            emit due(); // a line that never goes quiet gets no more than the time out
        else
            m_timer.start(trailingQuietMs(line.baud));
        return;
    }
    const auto expected = expectedReplyLength(line.request.frame, line.reply);
    if (expected && line.reply.size() >= *expected) {
        line.responseTime = elapsed;
        m_timer.start(trailingQuietMs(line.baud));
    }
}

void LineExchange::forget()
{
    if (m_onLine)
        m_onLine->done = nullptr;
}

void LineExchange::abandon()
{
    m_timer.stop();
    m_onLine.reset();
}

// Call only while isActive(). The state is cleared before returning, so the callback may lead to
// another begin().
std::pair<Exchange, RequestLine::Done> LineExchange::end()
{
    m_timer.stop();
    OnLine line = std::move(*m_onLine);
    m_onLine.reset();
    Exchange exchange = judgedExchange(line.request.kind, line.request.frame, line.reply, line.responseTime);
    exchange.sentAt = line.sentAt;
    exchange.sentWall = line.sentWall;
    return {std::move(exchange), std::move(line.done)};
}

} // namespace co2
