#pragma once
// A serial facility that forwards every call to the real one and notes when the tool hands a frame
// to the port, when a receive event has been handled in full (the value is in txtValue(0) by then),
// and which bytes the handler took. The tool runs unchanged on top of it.

#include "platform/serial_facility.h"

#include <chrono>
#include <functional>

namespace co2::bench {

using Clock = std::chrono::steady_clock;

class TimedSerialFacility final : public SerialFacility {
    Q_OBJECT
public:
    explicit TimedSerialFacility(SerialFacility &real, QObject *parent = nullptr);

    // When the tool handed a frame to the port (and the port took it).
    std::function<void(Clock::time_point written)> onWritten;
    // A receive event: when it reached the tool's reply handler, when the handler returned, and
    // the bytes it took with Input().
    std::function<void(Clock::time_point raised, Clock::time_point handled, const QByteArray &taken)> onHandled;

    bool setCommPort(std::int16_t n) override { return m_real.setCommPort(n); }
    std::int16_t CommPort() const override { return m_real.CommPort(); }
    bool setSettings(const QString &settings) override { return m_real.setSettings(settings); }
    QString Settings() const override { return m_real.Settings(); }
    bool setPortOpen(bool open) override { return m_real.setPortOpen(open); }
    bool PortOpen() const override { return m_real.PortOpen(); }
    bool setInBufferCount(int count) override { return m_real.setInBufferCount(count); }
    int InBufferCount() const override { return m_real.InBufferCount(); }
    bool setOutBufferCount(int count) override { return m_real.setOutBufferCount(count); }
    bool setInputLen(int length) override { return m_real.setInputLen(length); }
    bool setInputMode(InputMode mode) override { return m_real.setInputMode(mode); }
    bool setRThreshold(std::int16_t count) override { return m_real.setRThreshold(count); }
    std::int16_t RThreshold() const override { return m_real.RThreshold(); }
    bool setSThreshold(std::int16_t count) override { return m_real.setSThreshold(count); }
    bool setOutput(const QByteArray &bytes) override;
    QByteArray Input() override;
    int CommEvent() const override { return m_real.CommEvent(); }

private:
    void forwardEvent();

    SerialFacility &m_real;
    QByteArray m_taken;
};

} // namespace co2::bench
