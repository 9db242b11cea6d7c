/*
 * Queues tools' requests and runs each in a turn borrowed from the window's port. beginTurn() is
 * tried on send(), after a tool's exchange and when the window's exchange ends; if the line is
 * busy it does nothing and the request stays queued. The port's lineLost empties the queue, and
 * the port then ends the turn itself.
 */
#include "app/link/shared_line.h"

#include "app/link/shared_port.h"

#include <QEvent>
#include <QPointer>

namespace co2 {

SharedLine::SharedLine(SharedPort &port, QObject *parent) : RequestLine(parent), m_port(port)
{
    connect(&m_onLine, &LineExchange::due, this, &SharedLine::endExchange);
    connect(&m_port, &SharedPort::toolReceived, &m_onLine, &LineExchange::take);
    connect(&m_port, &SharedPort::windowExchangeOver, this, &SharedLine::beginTurn);
    connect(&m_port, &SharedPort::lineLost, this, [this] {
        drop();
        emit lost();
    });
}

void SharedLine::closeWith(QObject &window)
{
    window.installEventFilter(this);
}

bool SharedLine::send(const LineRequest &request, Done done)
{
    if (!isOpen())
        return false;
    m_waiting.emplace_back(request, std::move(done));
    beginTurn();
    return true;
}

void SharedLine::cancel()
{
    m_waiting.clear();
    m_onLine.forget();
}

bool SharedLine::isOpen() const
{
    return m_port.PortOpen();
}

std::int32_t SharedLine::baud() const
{
    return m_port.baud();
}

bool SharedLine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        if (m_port.inToolTurn())
            m_port.endToolTurn();
        drop();
        emit lost();
    }
    return RequestLine::eventFilter(watched, event);
}

void SharedLine::beginTurn()
{
    // A cancelled request on the line still counts as active, so later ones wait until it is over.
    if (m_waiting.empty() || m_onLine.isActive() || !m_port.mayBeginToolTurn())
        return;
    auto [request, done] = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (!m_onLine.begin(m_port.beginToolTurn(), request, std::move(done), m_port.baud())) {
        m_port.endToolTurn();
        drop();
        emit lost();
    }
}

void SharedLine::endExchange()
{
    auto [exchange, done] = m_onLine.end();
    exchange.number = ++m_numbered;
    // If a held write goes out here, the window's exchange is running again, so the beginTurn()
    // below returns and the queue waits for windowExchangeOver.
    m_port.endToolTurn(); // the window's held request goes first
    const QPointer<SharedLine> alive(this);
    emit exchanged(exchange);
    // A slot on exchanged() may delete this line, and so may the callback, hence a check before
    // each further step.
    if (alive && done)
        done(exchange);
    if (alive)
        beginTurn();
}

void SharedLine::drop()
{
    m_waiting.clear();
    m_onLine.abandon();
}

} // namespace co2
