#pragma once
// The serial facility on QSerialPort (Linux and other platforms with QtSerialPort).
//
// Receive events: each arrival of bytes raises one ReceiveEvent when the buffered count is then at
// least RThreshold (> 0). No event is raised without new bytes, so a handler that leaves bytes in
// the buffer sees the next event only when more arrive; lowering RThreshold below the buffered
// count likewise waits for the next arrival. A device that vanishes or fails while open closes
// the port at once and raises DeviceLostEvent, queued so that it never runs inside another call
// (Qt 6 reports no parity or framing errors, so LineErrorEvent does not occur here).
// Opening locks the device under its resolved name (a ports/COMn link is followed), so two
// mappings of one device, or another program using the device's own name, exclude each other.

#include "platform/serial_facility.h"

#include <QSerialPort>

namespace co2 {

class QtSerialFacility final : public SerialFacility {
    Q_OBJECT
public:
    // programDir: where ports/COMn links are looked up.
    explicit QtSerialFacility(QString programDir, QObject *parent = nullptr);
    ~QtSerialFacility() override;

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

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void raise(int event);
    void closePort();
    bool applySettings();

    QString m_programDir;
    QSerialPort m_port;
    std::int16_t m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    std::int32_t m_baud = 9600;
    std::int16_t m_rThreshold = 0;
    QByteArray m_buffer;
    int m_event = NoCommEvent;
    bool m_closing = false;  // errors QSerialPort reports while closing are not a lost device
};

} // namespace co2
