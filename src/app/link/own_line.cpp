#include "app/link/own_line.h"

#include "core/line_settings.h"
#include "platform/serial_facility.h"

#include <QPointer>

namespace co2 {

OwnLine::OwnLine(std::unique_ptr<SerialFacility> port, QObject *parent) : RequestLine(parent), m_port(std::move(port))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &OwnLine::endExchange);
    connect(m_port.get(), &SerialFacility::OnComm, this, &OwnLine::onComm);
}

OwnLine::~OwnLine()
{
    m_port->setPortOpen(false);
}

bool OwnLine::open(std::int32_t baud)
{
    drop();
    m_port->setInputMode(InputMode::Binary);
    m_port->setInputLen(0);
    m_port->setRThreshold(1);
    if (!m_port->setSettings(QString::fromStdString(lineSettingsFor(baud))) || !m_port->setPortOpen(true))
        return false;
    m_baud = baud;
    return true;
}

bool OwnLine::setBaud(std::int32_t baud)
{
    if (m_onLine || !m_port->setSettings(QString::fromStdString(lineSettingsFor(baud))))
        return false;
    m_baud = baud;
    return true;
}

void OwnLine::close()
{
    drop();
    m_port->setPortOpen(false);
}

bool OwnLine::send(const LineRequest &request, Done done)
{
    if (!isOpen())
        return false;
    m_waiting.emplace_back(request, std::move(done));
    if (!m_onLine)
        sendNext();
    return true;
}

void OwnLine::cancel()
{
    m_waiting.clear();
    if (m_onLine) // it keeps the line until it is over, so its reply is never taken for the next one's
        m_onLine->done = nullptr;
}

bool OwnLine::isOpen() const
{
    return m_port->PortOpen();
}

void OwnLine::sendNext()
{
    if (m_waiting.empty())
        return;
    auto [request, done] = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_port->setInBufferCount(0);
    const Frame &frame = request.frame;
    if (!m_port->setOutput(QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size())))) {
        drop(); // the port closed under the line
        emit lost();
        return;
    }
    m_onLine = OnLine{
        request, std::move(done), {}, std::nullopt, std::chrono::steady_clock::now(), std::chrono::system_clock::now()};
    m_timer.start(request.timeoutMs);
}

void OwnLine::onComm()
{
    switch (m_port->CommEvent()) {
    case ReceiveEvent: break;
    case DeviceLostEvent:
        drop();
        m_port->setPortOpen(false);
        emit lost();
        return;
    default: return; // a line error: what came is judged with the reply
    }
    const QByteArray bytes = m_port->Input();
    if (!m_onLine)
        return; // nobody asked for them
    OnLine &line = *m_onLine;
    line.reply.insert(line.reply.end(), bytes.begin(), bytes.end());
    const auto elapsed = std::chrono::steady_clock::now() - line.sentAt;
    if (line.responseTime) { // more after a complete reply: it trails, and the line must go quiet again
        if (elapsed >= std::chrono::milliseconds(line.request.timeoutMs))
            endExchange(); // a line that never goes quiet gets no more than the time out
        else
            m_timer.start(trailingQuietMs(m_baud));
        return;
    }
    const auto expected = expectedReplyLength(line.request.frame, line.reply);
    if (expected && line.reply.size() >= *expected) {
        line.responseTime = elapsed;
        m_timer.start(trailingQuietMs(m_baud));
    }
}

void OwnLine::endExchange()
{
    if (!m_onLine)
        return;
    m_timer.stop();
    OnLine line = std::move(*m_onLine);
    m_onLine.reset();
    Exchange exchange = judgedExchange(line.request.kind, line.request.frame, line.reply, line.responseTime);
    exchange.number = ++m_numbered;
    exchange.sentAt = line.sentAt;
    exchange.sentWall = line.sentWall;
    const QPointer<OwnLine> alive(this);
    if (line.done)
        line.done(exchange); // may send, cancel, close or end the line
    if (alive && !m_onLine)
        sendNext();
}

void OwnLine::drop()
{
    m_timer.stop();
    m_waiting.clear();
    m_onLine.reset();
}

} // namespace co2
