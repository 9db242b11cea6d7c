#pragma once
// The serial facility on QSerialPort (Linux and other platforms with QtSerialPort).
//
// Receive events: each arrival of bytes raises one ReceiveEvent when the buffered count is then at
// least RThreshold (> 0). No event is raised without new bytes, so a handler that leaves bytes in
// the buffer sees the next event only when more arrive; lowering RThreshold below the buffered
// count likewise waits for the next arrival. A device that vanishes or fails while open closes
// the port at once and raises DeviceLostEvent, queued so that it never runs inside another call.
// Qt 6 reports no parity, framing or break errors (such bytes arrive as the line discipline
// gives them), so LineErrorEvent does not occur here and lineErrorCount() stays 0.
// The device is read once a receive event's worth of bytes has come (the line discipline's VMIN),
// so a reply wakes the GUI thread once rather than once a byte; InBufferCount counts the bytes
// the device still holds. Output goes to the device at once; only what it does not take then
// waits in QSerialPort's queue.
// Opening locks the device under its resolved name (a ports/COMn link is followed), so two
// mappings of one device, or another program using the device's own name, exclude each other.

#include "platform/buffered_serial_facility.h"

#include <QSerialPort>

namespace co2 {

class QtSerialFacility final : public BufferedSerialFacility {
    Q_OBJECT
public:
    // programDir: where ports/COMn links are looked up.
    explicit QtSerialFacility(QString programDir, QObject *parent = nullptr);
    ~QtSerialFacility() override;

    bool PortOpen() const override;

protected:
    bool openDevice(const QString &device, std::int32_t baud) override;
    void closeDevice() override;
    bool applyBaudRate(std::int32_t baud) override;
    void discardDeviceInput() override;
    void discardDeviceOutput() override;
    bool writeDevice(const QByteArray &bytes) override;
    int deviceInputCount() const override;
    QByteArray takeDeviceInput() override;
    void awaitedChanged() override;

private:
    void onError(QSerialPort::SerialPortError error);
    // The device neither hung up nor failed.
    bool deviceIsThere() const;
    // What QSerialPort has read, taken without its read buffer.
    QByteArray takeReceived();
    // Sets VMIN to what the buffer awaits, if it is not set already.
    void applyMinimumRead();

    QSerialPort m_port;
    bool m_closing = false; // errors QSerialPort reports while closing are not a lost device
    int m_minimumRead = -1; // VMIN as last set; -1 when QSerialPort may have set its own
    int m_wantedMinimumRead = 1;
    bool m_minimumReadBeforePoll = false; // VMIN is set before the event loop's next poll, not at once
};

} // namespace co2
