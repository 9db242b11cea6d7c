#pragma once
// A serial facility in front of another one: every call goes through to it, and on the way the
// calls that change something are logged, named operations can be made to fail, and the moments
// a frame is handed over and a receive event has been handled are reported (the benchmark's
// timings). The tool runs unchanged on top of it.
//
// The log holds one entry per setter call and per Input read, in call order, failed calls
// included: "CommPort=4", "Settings=19200,N,8,1", "PortOpen=1", "InBufferCount=0",
// "OutBufferCount=0", "InputLen=0", "InputMode=1", "RThreshold=9", "SThreshold=0",
// "Output=01 03 00 00 00 01 84 0A", "Input". Getters are not logged.

#include "platform/serial_facility.h"

#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>

namespace co2::test {

using Clock = std::chrono::steady_clock;

class LoggingSerialFacility final : public SerialFacility {
    Q_OBJECT
public:
    explicit LoggingSerialFacility(SerialFacility &inner, QObject *parent = nullptr);

    bool setCommPort(std::int16_t n) override;
    std::int16_t CommPort() const override { return m_inner.CommPort(); }
    bool setSettings(const QString &settings) override;
    QString Settings() const override { return m_inner.Settings(); }
    bool setPortOpen(bool open) override;
    bool PortOpen() const override { return m_inner.PortOpen(); }
    QString openRefusalHint() const override { return m_inner.openRefusalHint(); }
    bool setInBufferCount(int count) override;
    int InBufferCount() const override { return m_inner.InBufferCount(); }
    bool setOutBufferCount(int count) override;
    bool setInputLen(int length) override;
    bool setInputMode(InputMode mode) override;
    bool setRThreshold(std::int16_t count) override;
    std::int16_t RThreshold() const override { return m_inner.RThreshold(); }
    bool setSThreshold(std::int16_t count) override;
    bool setOutput(const QByteArray &bytes) override;
    QByteArray Input() override;
    QByteArray bufferedInput() override { return m_inner.bufferedInput(); }
    int CommEvent() const override { return m_inner.CommEvent(); }

    QStringList log;
    // Off for long runs that need only the timings.
    bool logging = true;
    // Names of setters that fail without reaching the inner facility, as in the log: "Settings",
    // "PortOpen", "RThreshold", ...
    QSet<QString> failOperations;

    // When the tool handed a frame to the port (and the port took it).
    std::function<void(Clock::time_point written)> onWritten;
    // An event: when it reached the tool's reply handler, when the handler returned, and the bytes
    // it took with Input().
    std::function<void(Clock::time_point raised, Clock::time_point handled, const QByteArray &taken)> onHandled;

private:
    // Logs "name=value" and tells whether the call may go through.
    bool call(const QString &name, const QString &value);
    void forwardEvent();

    SerialFacility &m_inner;
    QByteArray m_taken;
};

} // namespace co2::test
