#pragma once
// The serial port facility the window drives: a property-style interface (CommPort, Settings,
// PortOpen, RThreshold, Input, OnComm ...) that the handlers read as the line's state. All calls
// and the OnComm signal happen on the GUI thread. An operation that returns false failed; error-tolerant callers skip
// it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace co2 {

// Values of CommEvent.
enum CommEventCode : int {
    NoCommEvent = 0,
    ReceiveEvent = 2, // RThreshold bytes (or more) are buffered
    LineErrorEvent = 1004, // framing, parity, overrun or break on the line: the port stays open
    DeviceLostEvent = 1010, // the device vanished while open: the port has been closed
};

enum class InputMode { Text = 0, Binary = 1 };

class SerialFacility : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialFacility() override = default;

    // Port number n of COMn; takes effect at the next open; refused while the port is open.
    virtual bool setCommPort(std::int16_t n) = 0;
    virtual std::int16_t CommPort() const = 0;
    // "rate,N,8,1"; refused when malformed or unsupported. Applied at once while open.
    virtual bool setSettings(const QString &settings) = 0;
    virtual QString Settings() const = 0;
    // true opens (refused: absent, in use, no permission), false closes.
    virtual bool setPortOpen(bool open) = 0;
    virtual bool PortOpen() const = 0;
    // When the last open was refused because the system does not let this user use the device:
    // what to do about it (the device's group and the command that joins it). Empty otherwise.
    virtual QString openRefusalHint() const = 0;
    // 0 discards every received byte not yet read.
    virtual bool setInBufferCount(int count) = 0;
    virtual int InBufferCount() const = 0;
    // 0 discards every byte not yet sent.
    virtual bool setOutBufferCount(int count) = 0;
    // 0: Input takes every buffered byte.
    virtual bool setInputLen(int length) = 0;
    virtual bool setInputMode(InputMode mode) = 0;
    // Receive event once at least this many bytes are buffered; 0 raises none.
    virtual bool setRThreshold(std::int16_t count) = 0;
    virtual std::int16_t RThreshold() const = 0;
    // 0: no events for sending.
    virtual bool setSThreshold(std::int16_t count) = 0;
    // Queues the bytes for sending in order; does not wait. Refused while closed.
    virtual bool setOutput(const QByteArray &bytes) = 0;
    // Every buffered byte; they leave the buffer.
    virtual QByteArray Input() = 0;
    // Every received byte not yet read, left to be read (for watching the line without changing
    // what the window sees: no receive event is raised or lost by it).
    virtual QByteArray bufferedInput() = 0;
    // Code of the event being signalled.
    virtual int CommEvent() const = 0;

    // Line errors (framing, parity, overrun, break) the device reported since this facility was
    // made: a figure of the line's quality. The bytes received with them are delivered as they are.
    qint64 lineErrorCount() const { return m_lineErrorCount; }

signals:
    void OnComm();
    // The device reported a line error; lineErrorCount() has counted it.
    void lineError();

protected:
    void countLineError()
    {
        ++m_lineErrorCount;
        emit lineError();
    }

private:
    qint64 m_lineErrorCount = 0;
};

// The platform's own facility, chosen at build time: QSerialPort where QtSerialPort exists, the
// Win32 layer on Windows. programDir is where ports/COMn links are looked up.
std::unique_ptr<SerialFacility> createSerialFacility(const QString &programDir);

} // namespace co2
