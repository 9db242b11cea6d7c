#include "platform/qt_serial_facility.h"

#include "platform/line_settings.h"
#include "platform/port_names.h"

#include <QFileInfo>

namespace co2 {

QtSerialFacility::QtSerialFacility(QString programDir, QObject *parent)
    : SerialFacility(parent), m_programDir(std::move(programDir))
{
    connect(&m_port, &QSerialPort::readyRead, this, &QtSerialFacility::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialFacility::onError);
}

QtSerialFacility::~QtSerialFacility()
{
    m_port.disconnect(this);
    closePort();
}

bool QtSerialFacility::setCommPort(std::int16_t n)
{
    if (m_port.isOpen() || n < 1)
        return false;
    m_commPort = n;
    return true;
}

std::int16_t QtSerialFacility::CommPort() const
{
    return m_commPort;
}

bool QtSerialFacility::setSettings(const QString &settings)
{
    const auto baud = parseLineSettings(settings.toStdString());
    if (!baud)
        return false;
    if (m_port.isOpen() && !m_port.setBaudRate(*baud))
        return false;
    m_settings = settings;
    m_baud = *baud;
    return true;
}

QString QtSerialFacility::Settings() const
{
    return m_settings;
}

bool QtSerialFacility::setPortOpen(bool open)
{
    if (!open) {
        closePort();
        return true;
    }
    if (m_port.isOpen())
        return false;
    const QString device = serialDeviceFor(m_commPort, m_programDir);
    if (device.isEmpty())
        return false;
    // Open the device under its own name so that its lock is the one other programs take too.
    const QString target = QFileInfo(device).canonicalFilePath();
    m_port.setPortName(target.isEmpty() ? device : target);
    m_buffer.clear();
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    if (!applySettings()) {
        closePort();
        return false;
    }
    return true;
}

bool QtSerialFacility::applySettings()
{
    return m_port.setBaudRate(m_baud) && m_port.setDataBits(QSerialPort::Data8)
        && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
        && m_port.setFlowControl(QSerialPort::NoFlowControl);
}

bool QtSerialFacility::PortOpen() const
{
    return m_port.isOpen();
}

bool QtSerialFacility::setInBufferCount(int count)
{
    if (count != 0)
        return false;
    m_buffer.clear();
    if (m_port.isOpen()) {
        m_port.readAll();
        m_port.clear(QSerialPort::Input);
    }
    return true;
}

int QtSerialFacility::InBufferCount() const
{
    return int(m_buffer.size() + (m_port.isOpen() ? m_port.bytesAvailable() : 0));
}

bool QtSerialFacility::setOutBufferCount(int count)
{
    if (count != 0)
        return false;
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Output);
    return true;
}

bool QtSerialFacility::setInputLen(int length)
{
    return length == 0;
}

bool QtSerialFacility::setInputMode(InputMode mode)
{
    return mode == InputMode::Binary;
}

bool QtSerialFacility::setRThreshold(std::int16_t count)
{
    if (count < 0)
        return false;
    m_rThreshold = count;
    return true;
}

std::int16_t QtSerialFacility::RThreshold() const
{
    return m_rThreshold;
}

bool QtSerialFacility::setSThreshold(std::int16_t count)
{
    return count == 0;
}

bool QtSerialFacility::setOutput(const QByteArray &bytes)
{
    return m_port.isOpen() && m_port.write(bytes) == bytes.size();
}

QByteArray QtSerialFacility::Input()
{
    if (m_port.isOpen())
        m_buffer += m_port.readAll();
    return std::exchange(m_buffer, {});
}

int QtSerialFacility::CommEvent() const
{
    return m_event;
}

void QtSerialFacility::onReadyRead()
{
    const QByteArray arrived = m_port.readAll();
    if (arrived.isEmpty())
        return;
    m_buffer += arrived;
    if (m_rThreshold > 0 && m_buffer.size() >= m_rThreshold)
        raise(ReceiveEvent);
}

void QtSerialFacility::onError(QSerialPort::SerialPortError error)
{
    // Errors that refuse a single call leave the port usable; the call reports them itself.
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError:
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
        return;
    default:
        break;
    }
    if (!m_port.isOpen() || m_closing)
        return;
    // QSerialPort keeps reporting a failed read until the port is closed.
    closePort();
    QMetaObject::invokeMethod(this, [this] { raise(DeviceLostEvent); }, Qt::QueuedConnection);
}

void QtSerialFacility::closePort()
{
    m_closing = true;
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
    m_buffer.clear();
    m_closing = false;
}

void QtSerialFacility::raise(int event)
{
    m_event = event;
    emit OnComm();
}

} // namespace co2
