#include "timed_serial_facility.h"

namespace co2::bench {

TimedSerialFacility::TimedSerialFacility(SerialFacility &real, QObject *parent) : SerialFacility(parent), m_real(real)
{
    connect(&m_real, &SerialFacility::OnComm, this, &TimedSerialFacility::forwardEvent);
}

bool TimedSerialFacility::setOutput(const QByteArray &bytes)
{
    // The moment the tool hands the frame over; QSerialPort writes it from the event loop after.
    const Clock::time_point now = Clock::now();
    const bool queued = m_real.setOutput(bytes);
    if (queued && onWritten)
        onWritten(now);
    return queued;
}

QByteArray TimedSerialFacility::Input()
{
    QByteArray bytes = m_real.Input();
    m_taken += bytes;
    return bytes;
}

void TimedSerialFacility::forwardEvent()
{
    m_taken.clear();
    const Clock::time_point raised = Clock::now();
    emit OnComm(); // the tool's reply handler runs here, to its end
    if (onHandled)
        onHandled(raised, Clock::now(), m_taken);
}

} // namespace co2::bench
