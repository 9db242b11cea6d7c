/*
 * Gathers received bytes in one buffer between device and caller and raises OnComm once the
 * threshold is reached. Bytes come in through received() or are pulled from the device by a read
 * or a threshold change; they leave through Input(), a clear, or the opening or closing of the
 * port. After such changes on an open port awaitedChanged() is called, so that the device can
 * follow bytesAwaited().
 */
#include "platform/buffered_serial_facility.h"

#include "core/line_settings.h"
#include "platform/port_names.h"

#include <algorithm>
#include <utility>

namespace co2 {

BufferedSerialFacility::BufferedSerialFacility(QString programDir, QObject *parent)
    : SerialFacility(parent), m_programDir(std::move(programDir))
{
}

bool BufferedSerialFacility::setCommPort(std::int16_t n)
{
    if (PortOpen() || n < 1)
        return false;
    m_commPort = n;
    return true;
}

std::int16_t BufferedSerialFacility::CommPort() const
{
    return m_commPort;
}

bool BufferedSerialFacility::setSettings(const QString &settings)
{
    const auto baud = parseLineSettings(settings.toStdString());
    // A closed port only stores the rate for the next open. On an open one the device must accept
    // it first, so a refusal leaves the old settings text and rate in force together.
    if (!baud || (PortOpen() && !applyBaudRate(*baud)))
        return false;
    m_settings = settings;
    m_baud = *baud;
    return true;
}

QString BufferedSerialFacility::Settings() const
{
    return m_settings;
}

bool BufferedSerialFacility::setPortOpen(bool open)
{
    if (open && PortOpen())
        return false;
    // A second open has been refused above, so it costs a running port no bytes; any other call
    // empties the buffer, closing included.
    m_buffer.clear();
    if (!open) {
        closeDevice();
        return true;
    }
    m_openRefusalHint.clear();
    const QString device = serialDeviceFor(m_commPort, m_programDir);
    if (device.isEmpty() || !openDevice(device, m_baud))
        return false;
    awaitedChanged();
    return true;
}

QString BufferedSerialFacility::openRefusalHint() const
{
    return m_openRefusalHint;
}

void BufferedSerialFacility::refusedPermission(const QString &hint)
{
    m_openRefusalHint = hint;
}

bool BufferedSerialFacility::setInBufferCount(int count)
{
    if (count != 0)
        return false;
    m_buffer.clear();
    if (PortOpen()) {
        discardDeviceInput();
        awaitedChanged();
    }
    return true;
}

int BufferedSerialFacility::InBufferCount() const
{
    return int(m_buffer.size()) + (PortOpen() ? deviceInputCount() : 0);
}

bool BufferedSerialFacility::setOutBufferCount(int count)
{
    if (count != 0)
        return false;
    if (PortOpen())
        discardDeviceOutput();
    return true;
}

bool BufferedSerialFacility::setInputLen(int length)
{
    // Input() hands over the whole buffer, so no other length can be honoured.
    return length == 0;
}

bool BufferedSerialFacility::setInputMode(InputMode mode)
{
    return mode == InputMode::Binary;
}

bool BufferedSerialFacility::setRThreshold(std::int16_t count)
{
    if (count < 0)
        return false;
    if (PortOpen())
        m_buffer += takeDeviceInput();
    m_rThreshold = count;
    if (PortOpen())
        awaitedChanged();
    return true;
}

std::int16_t BufferedSerialFacility::RThreshold() const
{
    return m_rThreshold;
}

bool BufferedSerialFacility::setSThreshold(std::int16_t count)
{
    // No send event is raised here, so only a threshold of 0 is accepted.
    return count == 0;
}

bool BufferedSerialFacility::setOutput(const QByteArray &bytes)
{
    return PortOpen() && writeDevice(bytes);
}

QByteArray BufferedSerialFacility::Input()
{
    // Everything InBufferCount counts, what the device still holds too.
    if (PortOpen())
        m_buffer += takeDeviceInput();
    // Emptied before awaitedChanged(), so that bytesAwaited() starts from the full threshold
    // again.
    QByteArray taken = std::exchange(m_buffer, {});
    if (PortOpen())
        awaitedChanged();
    return taken;
}

QByteArray BufferedSerialFacility::bufferedInput()
{
    // What the device holds comes into the buffer as a threshold change takes it, unless it would
    // complete a receive event: that one the device's own read raises.
    if (PortOpen() && (m_rThreshold == 0 || m_buffer.size() + deviceInputCount() < m_rThreshold)) {
        m_buffer += takeDeviceInput();
        awaitedChanged();
    }
    // Returned without emptying the buffer, so the same bytes still wait for Input().
    return m_buffer;
}

int BufferedSerialFacility::CommEvent() const
{
    return m_event;
}

void BufferedSerialFacility::received(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_buffer += bytes;
    // The buffer is not emptied here: until a handler takes the bytes, each further delivery
    // raises the event again.
    if (m_rThreshold > 0 && m_buffer.size() >= m_rThreshold)
        raise(ReceiveEvent);
    // Asked only after the event, since its handler may have closed the port.
    if (PortOpen())
        awaitedChanged();
}

int BufferedSerialFacility::bytesAwaited() const
{
    // With a threshold of 8 and 5 bytes buffered this gives 3; with 10 buffered the result would
    // be negative, so it is held at 1.
    return m_rThreshold > 0 ? std::max(1, m_rThreshold - int(m_buffer.size())) : 1;
}

void BufferedSerialFacility::lineErrorOccurred()
{
    countLineError();
    raise(LineErrorEvent);
}

void BufferedSerialFacility::lost()
{
    // Closed and emptied ahead of the queued event, so calls made in between do not find old
    // bytes. The queued call is dropped if this object is destroyed first.
    closeDevice();
    m_buffer.clear();
    // Queued, so that the event never runs inside the call that found the device gone.
    QMetaObject::invokeMethod(
        this, [this] { raise(DeviceLostEvent); }, Qt::QueuedConnection);
}

void BufferedSerialFacility::raise(int event)
{
    // Stored before the signal, because OnComm carries no code and a handler has to ask
    // CommEvent().
    m_event = event;
    emit OnComm();
}

} // namespace co2
