/*
 * Runs queued requests one after another on a port it owns. send() queues a request and starts it
 * if the line is idle, onComm() feeds received bytes to the exchange, and endExchange() numbers
 * the result, tells the caller and starts the next. Opening, closing and losing the port go
 * through drop(), which empties both the queue and the exchange.
 */
#include "app/link/own_line.h"

#include "core/line_settings.h"
#include "platform/serial_facility.h"

#include <QPointer>

namespace co2 {

OwnLine::OwnLine(std::unique_ptr<SerialFacility> port, QObject *parent) : RequestLine(parent), m_port(std::move(port))
{
    connect(&m_onLine, &LineExchange::due, this, &OwnLine::endExchange);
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
    // A change in mid-exchange would garble a reply still arriving, and its quiet gap would be
    // reckoned from the old rate.
    if (m_onLine.isActive() || !m_port->setSettings(QString::fromStdString(lineSettingsFor(baud))))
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
    if (!m_onLine.isActive())
        sendNext();
    return true;
}

void OwnLine::cancel()
{
    m_waiting.clear();
    m_onLine.forget();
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
    // The request has already left the queue, so after a refused write its callback goes unrun,
    // like those dropped here.
    if (!m_onLine.begin(*m_port, request, std::move(done), m_baud)) {
        drop(); // the port closed under the line
        emit lost();
    }
}

void OwnLine::onComm()
{
    switch (m_port->CommEvent()) {
    case ReceiveEvent: m_onLine.take(m_port->Input()); return;
    case DeviceLostEvent:
        drop();
        m_port->setPortOpen(false);
        emit lost();
        return;
    default: return; // a line error: what came is judged with the reply
    }
}

void OwnLine::endExchange()
{
    auto [exchange, done] = m_onLine.end();
    exchange.number = ++m_numbered;
    // The callback may delete this object; the pointer is then null and no member is touched.
    const QPointer<OwnLine> alive(this);
    if (done)
        done(exchange); // may send, cancel, close or end the line
    // A send() from the callback has already started the front of the queue: with A waiting and B
    // sent there, A is on the line and B waits.
    if (alive && !m_onLine.isActive())
        sendNext();
}

void OwnLine::drop()
{
    m_waiting.clear();
    m_onLine.abandon();
}

} // namespace co2
