#pragma once
// The serial facility on the Win32 serial API, for Windows where QtSerialPort is not built.
// COMn opens as \\.\COMn (or the ports/COMn mapping), exclusively, with DTR and RTS on and no
// handshake; one I/O thread per open port reads and writes with overlapped I/O and an interval
// timeout (no comm events, which Wine does not provide on a pseudo-terminal) and hands received
// bytes to the GUI thread as queued calls. A discard of the input drops the read in progress too,
// before the next request is written. After each read the line status is read: a line error is
// counted and raises LineErrorEvent with the port left open; a status that cannot be read, a
// failed or empty read, write or wait is a device gone (DeviceLostEvent, the port closed).

#include "platform/buffered_serial_facility.h"

#include <atomic>
#include <functional>
#include <memory>

namespace co2 {

class Win32SerialFacility final : public BufferedSerialFacility {
    Q_OBJECT
public:
    // Reads and clears the port's line errors (CE_* bits); false when the device does not answer.
    using LineStatus = std::function<bool(void *port, unsigned long &errors)>;
    // ClearCommError.
    static bool readLineStatus(void *port, unsigned long &errors);

    // lineStatus: how the I/O thread reads the line status; a test puts in errors that its
    // driver cannot produce.
    explicit Win32SerialFacility(QString programDir, QObject *parent = nullptr, LineStatus lineStatus = readLineStatus);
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
    void postReport(int session, void (Win32SerialFacility::*report)());

    const LineStatus m_lineStatus;
    std::unique_ptr<Line> m_line;
    // Bumped when the port closes: a failure of the port closed before is not reported.
    int m_portSession = 0;
    // Bumped when the port closes or its input is discarded: bytes of a read that started before
    // are dropped.
    std::atomic<int> m_inputEpoch{0};
};

} // namespace co2
