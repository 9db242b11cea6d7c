#pragma once
// A serial facility without a line, for tests of the handlers that drive one. It behaves as the
// real facility does (CommPort refused while open, Output refused while closed, a receive event
// once the buffer reaches RThreshold on an arrival) and records every call that changes something.
//
// The log holds one entry per setter call and per Input read, in call order, refused calls
// included: "CommPort=4", "Settings=19200,N,8,1", "PortOpen=1", "InBufferCount=0",
// "OutBufferCount=0", "InputLen=0", "InputMode=1", "RThreshold=9", "SThreshold=0",
// "Output=01 03 00 00 00 01 84 0A", "Input". Getters are not logged.

#include "platform/serial_facility.h"

#include <QSet>
#include <QStringList>

namespace co2::test {

class FakeSerialFacility final : public SerialFacility {
    Q_OBJECT
public:
    using SerialFacility::SerialFacility;

    bool setCommPort(std::int16_t n) override;
    std::int16_t CommPort() const override;
    bool setSettings(const QString &settings) override;
    QString Settings() const override;
    bool setPortOpen(bool open) override;
    bool PortOpen() const override;
    bool setInBufferCount(int count) override;
    int InBufferCount() const override;
    bool setOutBufferCount(int count) override;
    bool setInputLen(int length) override;
    bool setInputMode(InputMode mode) override;
    bool setRThreshold(std::int16_t count) override;
    std::int16_t RThreshold() const override;
    bool setSThreshold(std::int16_t count) override;
    bool setOutput(const QByteArray &bytes) override;
    QByteArray Input() override;
    int CommEvent() const override;

    // Bytes arriving on the line; lost while the port is closed. Raises the receive event when
    // the buffer then holds at least RThreshold (> 0) bytes.
    void deliver(const QByteArray &bytes);
    // Signals any event code, e.g. DeviceLostEvent (the port is not closed by this).
    void raiseEvent(int code);

    QStringList log;
    // Every frame written with Output, in order.
    QList<QByteArray> sent;
    // Set by the test: opening fails (port absent or in use).
    bool refuseOpen = false;
    // Names of setters that fail, as in the log: "Settings", "PortOpen", "RThreshold", ...
    QSet<QString> failOperations;

    std::int16_t commPort = 0;
    QString settings = QStringLiteral("9600,N,8,1");
    bool portOpen = false;
    std::int16_t rThreshold = 0;
    QByteArray inBuffer;
    int commEvent = NoCommEvent;

private:
    // Logs "name=value" and tells whether the test lets the call succeed.
    bool call(const QString &name, const QString &value);
};

} // namespace co2::test
