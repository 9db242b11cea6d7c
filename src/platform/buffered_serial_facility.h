#pragma once
// What the platforms' serial facilities share: the port number and Settings text, the receive
// buffer with its threshold, and raising OnComm. A platform layer supplies the device: opening it
// under the name port_names gives, applying the rate, discarding, writing, and handing in what it
// received through received(), a line error through lineErrorOccurred() and a vanished device
// through lost().

#include "platform/serial_facility.h"

namespace co2 {

class BufferedSerialFacility : public SerialFacility {
    Q_OBJECT
public:
    // programDir: where ports/COMn links are looked up.
    explicit BufferedSerialFacility(QString programDir, QObject *parent = nullptr);

    bool setCommPort(std::int16_t n) override;
    std::int16_t CommPort() const override;
    bool setSettings(const QString &settings) override;
    QString Settings() const override;
    bool setPortOpen(bool open) override;
    QString openRefusalHint() const override;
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
    QByteArray bufferedInput() override;
    int CommEvent() const override;

protected:
    // device: what serialDeviceFor gives for CommPort. 8 data bits, no parity, 1 stop bit.
    // A refusal for want of permission calls refusedPermission.
    virtual bool openDevice(const QString &device, std::int32_t baud) = 0;
    virtual void closeDevice() = 0;
    virtual bool applyBaudRate(std::int32_t baud) = 0;
    virtual void discardDeviceInput() = 0;
    virtual void discardDeviceOutput() = 0;
    // Queues bytes on the open device without waiting.
    virtual bool writeDevice(const QByteArray &bytes) = 0;
    // Received bytes the device holds that have not been handed in yet: counted, taken by
    // Input(), and taken without a receive event when the threshold changes (a new threshold
    // applies to bytes still to come).
    virtual int deviceInputCount() const { return 0; }
    virtual QByteArray takeDeviceInput() { return {}; }
    // bytesAwaited() changed: a device may hold back received bytes until that many have come.
    virtual void awaitedChanged() { }

    // How many more received bytes raise the next receive event; 1 while no threshold is set,
    // so that every byte is still taken into the buffer.
    int bytesAwaited() const;

    // Bytes from the device, on the GUI thread: buffered; the receive event when the threshold is reached.
    void received(const QByteArray &bytes);
    // The device reported a line error, on the GUI thread: counted, and LineErrorEvent raised; the
    // port stays open.
    void lineErrorOccurred();
    // The device is gone: closes the port at once and raises DeviceLostEvent once the current
    // call has returned.
    void lost();
    // Signals the event code at once.
    void raise(int event);
    // The device being opened is refused to this user; hint: openRefusalHint until the next open.
    void refusedPermission(const QString &hint);

private:
    QString m_programDir;
    std::int16_t m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    std::int32_t m_baud = 9600;
    std::int16_t m_rThreshold = 0;
    QByteArray m_buffer;
    int m_event = NoCommEvent;
    QString m_openRefusalHint;
};

} // namespace co2
