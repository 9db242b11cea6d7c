#pragma once
// The serial facility on the Win32 serial API, for Windows where QtSerialPort is not built.
// COMn opens as \\.\COMn (or the ports/COMn mapping), exclusively; one I/O thread per open port
// reads and writes with overlapped I/O and an interval timeout (no comm events, which Wine does
// not provide on a pseudo-terminal) and hands received bytes to the GUI thread as queued calls.

#include "platform/buffered_serial_facility.h"

#include <atomic>
#include <memory>

namespace co2 {

class Win32SerialFacility final : public BufferedSerialFacility {
    Q_OBJECT
public:
    explicit Win32SerialFacility(QString programDir, QObject *parent = nullptr);
    ~Win32SerialFacility() override;

    bool PortOpen() const override;

protected:
    bool openDevice(const QString &device, std::int32_t baud) override;
    void closeDevice() override;
    bool applyBaudRate(std::int32_t baud) override;
    void discardDeviceInput() override;
    void discardDeviceOutput() override;
    bool writeDevice(const QByteArray &bytes) override;

private:
    class Line;
    // Called on the I/O thread; each call runs on the GUI thread unless what it was tagged with
    // has ended by then.
    void postReceived(int epoch, const QByteArray &bytes);
    void postLost(int session, int event);

    std::unique_ptr<Line> m_line;
    // Bumped when the port closes: a failure of the port closed before is not reported.
    int m_portSession = 0;
    // Bumped when the port closes or its input is discarded: bytes read before are dropped.
    std::atomic<int> m_inputEpoch{0};
};

} // namespace co2
