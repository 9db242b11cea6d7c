#pragma once
// The tool's buffered serial facility with its device in memory: the buffer, the threshold and
// the events are the real ones; opening succeeds unless refused, written frames are kept, and the
// test hands in what arrives on the line.

#include "platform/buffered_serial_facility.h"

#include <QList>

namespace co2::test {

class FakeSerialFacility final : public BufferedSerialFacility {
    Q_OBJECT
public:
    explicit FakeSerialFacility(QObject *parent = nullptr) : BufferedSerialFacility(QString(), parent) { }

    bool PortOpen() const override { return m_open; }

    // Bytes arriving on the line; lost while the port is closed.
    void deliver(const QByteArray &bytes);
    // Bytes already waiting in the buffer, without a receive event.
    void preload(const QByteArray &bytes);
    // Signals any event code, e.g. DeviceLostEvent (the port is not closed by this).
    void raiseEvent(int code) { raise(code); }

    // Every frame written, in order.
    QList<QByteArray> sent;
    // Set by the test: opening fails (port absent or in use), and with a hint as the real layer
    // refuses a device this user may not use.
    bool refuseOpen = false;
    QString permissionHint;

protected:
    bool openDevice(const QString &device, std::int32_t baud) override;
    void closeDevice() override { m_open = false; }
    bool applyBaudRate(std::int32_t) override { return true; }
    void discardDeviceInput() override { }
    void discardDeviceOutput() override { }
    bool writeDevice(const QByteArray &bytes) override;

private:
    bool m_open = false;
};

} // namespace co2::test
