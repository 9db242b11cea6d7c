/*
 * Passes calls inward and events outward. Each setter first asks call(), which logs it and vetoes
 * it when its name is in failOperations; the && then keeps a vetoed call from the inner facility.
 * In the other direction forwardEvent() relays OnComm, and what the handler reads through Input()
 * gathers in m_taken for onHandled.
 */
#include "logging_serial_facility.h"

namespace co2::test {

LoggingSerialFacility::LoggingSerialFacility(SerialFacility &inner, QObject *parent)
    : SerialFacility(parent), m_inner(inner)
{
    connect(&m_inner, &SerialFacility::OnComm, this, &LoggingSerialFacility::forwardEvent);
}

bool LoggingSerialFacility::call(const QString &name, const QString &value)
{
    if (logging)
        log << name + QLatin1Char('=') + value;
    // The veto works with logging off too.
    return !failOperations.contains(name);
}

bool LoggingSerialFacility::setCommPort(std::int16_t n)
{
    return call(QStringLiteral("CommPort"), QString::number(n)) && m_inner.setCommPort(n);
}

bool LoggingSerialFacility::setSettings(const QString &settings)
{
    return call(QStringLiteral("Settings"), settings) && m_inner.setSettings(settings);
}

bool LoggingSerialFacility::setPortOpen(bool open)
{
    return call(QStringLiteral("PortOpen"), QString::number(int(open))) && m_inner.setPortOpen(open);
}

bool LoggingSerialFacility::setInBufferCount(int count)
{
    return call(QStringLiteral("InBufferCount"), QString::number(count)) && m_inner.setInBufferCount(count);
}

bool LoggingSerialFacility::setOutBufferCount(int count)
{
    return call(QStringLiteral("OutBufferCount"), QString::number(count)) && m_inner.setOutBufferCount(count);
}

bool LoggingSerialFacility::setInputLen(int length)
{
    return call(QStringLiteral("InputLen"), QString::number(length)) && m_inner.setInputLen(length);
}

bool LoggingSerialFacility::setInputMode(InputMode mode)
{
    return call(QStringLiteral("InputMode"), QString::number(int(mode))) && m_inner.setInputMode(mode);
}

bool LoggingSerialFacility::setRThreshold(std::int16_t count)
{
    return call(QStringLiteral("RThreshold"), QString::number(count)) && m_inner.setRThreshold(count);
}

bool LoggingSerialFacility::setSThreshold(std::int16_t count)
{
    return call(QStringLiteral("SThreshold"), QString::number(count)) && m_inner.setSThreshold(count);
}

bool LoggingSerialFacility::setOutput(const QByteArray &bytes)
{
    // With logging off the hex text is not built, so long timing runs do not pay for it.
    if (!call(QStringLiteral("Output"), logging ? QString::fromLatin1(bytes.toHex(' ').toUpper()) : QString()))
        return false;
    // The moment the tool hands the frame over; a real port writes it from the event loop after.
    const Clock::time_point now = Clock::now();
    const bool queued = m_inner.setOutput(bytes);
    // A frame the inner facility refused is not reported as written.
    if (queued && onWritten)
        onWritten(now);
    return queued;
}

QByteArray LoggingSerialFacility::Input()
{
    if (logging)
        log << QStringLiteral("Input");
    QByteArray bytes = m_inner.Input();
    // Adds up, since a handler may call Input() more than once for one event.
    m_taken += bytes;
    return bytes;
}

void LoggingSerialFacility::forwardEvent()
{
    // Drops bytes read outside an event, so onHandled gets only those of this one.
    m_taken.clear();
    const Clock::time_point raised = Clock::now();
    emit OnComm(); // the tool's reply handler runs here, to its end
    if (onHandled)
        onHandled(raised, Clock::now(), m_taken);
}

} // namespace co2::test
