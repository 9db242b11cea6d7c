#include "fake_serial_facility.h"

#include "platform/line_settings.h"

namespace co2::test {

bool FakeSerialFacility::call(const QString &name, const QString &value)
{
    log << name + QLatin1Char('=') + value;
    return !failOperations.contains(name);
}

bool FakeSerialFacility::setCommPort(std::int16_t n)
{
    if (!call(QStringLiteral("CommPort"), QString::number(n)) || portOpen || n < 1)
        return false;
    commPort = n;
    return true;
}

std::int16_t FakeSerialFacility::CommPort() const
{
    return commPort;
}

bool FakeSerialFacility::setSettings(const QString &text)
{
    if (!call(QStringLiteral("Settings"), text) || !parseLineSettings(text.toStdString()))
        return false;
    settings = text;
    return true;
}

QString FakeSerialFacility::Settings() const
{
    return settings;
}

bool FakeSerialFacility::setPortOpen(bool open)
{
    if (!call(QStringLiteral("PortOpen"), QString::number(int(open))))
        return false;
    if (open && (portOpen || refuseOpen))
        return false;
    portOpen = open;
    inBuffer.clear();
    return true;
}

bool FakeSerialFacility::PortOpen() const
{
    return portOpen;
}

bool FakeSerialFacility::setInBufferCount(int count)
{
    if (!call(QStringLiteral("InBufferCount"), QString::number(count)) || count != 0)
        return false;
    inBuffer.clear();
    return true;
}

int FakeSerialFacility::InBufferCount() const
{
    return int(inBuffer.size());
}

bool FakeSerialFacility::setOutBufferCount(int count)
{
    return call(QStringLiteral("OutBufferCount"), QString::number(count)) && count == 0;
}

bool FakeSerialFacility::setInputLen(int length)
{
    return call(QStringLiteral("InputLen"), QString::number(length)) && length == 0;
}

bool FakeSerialFacility::setInputMode(InputMode mode)
{
    return call(QStringLiteral("InputMode"), QString::number(int(mode))) && mode == InputMode::Binary;
}

bool FakeSerialFacility::setRThreshold(std::int16_t count)
{
    if (!call(QStringLiteral("RThreshold"), QString::number(count)) || count < 0)
        return false;
    rThreshold = count;
    return true;
}

std::int16_t FakeSerialFacility::RThreshold() const
{
    return rThreshold;
}

bool FakeSerialFacility::setSThreshold(std::int16_t count)
{
    return call(QStringLiteral("SThreshold"), QString::number(count)) && count == 0;
}

bool FakeSerialFacility::setOutput(const QByteArray &bytes)
{
    if (!call(QStringLiteral("Output"), QString::fromLatin1(bytes.toHex(' ').toUpper())) || !portOpen)
        return false;
    sent << bytes;
    return true;
}

QByteArray FakeSerialFacility::Input()
{
    log << QStringLiteral("Input");
    return std::exchange(inBuffer, {});
}

int FakeSerialFacility::CommEvent() const
{
    return commEvent;
}

void FakeSerialFacility::deliver(const QByteArray &bytes)
{
    if (!portOpen || bytes.isEmpty())
        return;
    inBuffer += bytes;
    if (rThreshold > 0 && inBuffer.size() >= rThreshold)
        raiseEvent(ReceiveEvent);
}

void FakeSerialFacility::raiseEvent(int code)
{
    commEvent = code;
    emit OnComm();
}

} // namespace co2::test
