#include "platform/win32_serial_facility.h"

#include <QDir>
#include <QMetaObject>
#include <QRegularExpression>

#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

namespace co2 {
namespace {

constexpr DWORD readChunk = 4096;
// A read waits for the first byte as long as it takes (the I/O thread also waits for output and
// for the stop), then returns once the line has been quiet this long. A total timeout is no use:
// Wine completes it as an error, and its "return at once when bytes are there" never returns.
constexpr DWORD quietLineMs = 1;
constexpr DWORD lineErrors = CE_FRAME | CE_RXPARITY | CE_OVERRUN | CE_RXOVER | CE_BREAK;

// "COMn" is the device namespace's name, which also reaches COM10 and above.
std::wstring nativeName(const QString &device)
{
    static const QRegularExpression comName(QStringLiteral("^COM[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    if (comName.match(device).hasMatch())
        return (QStringLiteral("\\\\.\\") + device).toStdWString();
    return QDir::toNativeSeparators(device).toStdWString();
}

bool applyLine(HANDLE port, std::int32_t baud)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = DWORD(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // No handshake, DTR and RTS on: line-powered RS-485 converters draw their supply from them.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // A line error is counted while reading goes on, rather than failing every read until cleared.
    dcb.fAbortOnError = FALSE;
    return SetCommState(port, &dcb);
}

bool prepare(HANDLE port, std::int32_t baud)
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = quietLineMs;
    return SetupComm(port, readChunk, readChunk) && applyLine(port, baud) && SetCommTimeouts(port, &timeouts)
        && PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
}

struct Overlapped {
    Overlapped() { io.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Overlapped() { CloseHandle(io.hEvent); }
    Overlapped(const Overlapped &) = delete;
    Overlapped &operator=(const Overlapped &) = delete;

    // Starts the call; false when it failed at once. Completion sets the event in any case.
    template<typename Call>
    bool start(Call call)
    {
        ResetEvent(io.hEvent);
        pending = call(&io) || GetLastError() == ERROR_IO_PENDING;
        return pending;
    }
    bool done() const { return pending && WaitForSingleObject(io.hEvent, 0) == WAIT_OBJECT_0; }
    // Cancels the call and waits until it has ended, whatever it transferred.
    void cancel(HANDLE port)
    {
        if (!pending)
            return;
        CancelIoEx(port, &io);
        DWORD ignored = 0;
        GetOverlappedResult(port, &io, &ignored, TRUE);
        pending = false;
    }

    OVERLAPPED io{};
    bool pending = false;
};

} // namespace

bool Win32SerialFacility::readLineStatus(void *port, unsigned long &errors)
{
    DWORD found = 0;
    const bool read = ClearCommError(port, &found, nullptr);
    errors = found;
    return read;
}

// The open port: its handle and the I/O thread that owns every read and write on it.
class Win32SerialFacility::Line {
public:
    Line(Win32SerialFacility &facility, HANDLE port)
        : m_facility(facility), m_port(port), m_session(facility.m_portSession), m_thread([this] { run(); })
    {
    }

    ~Line()
    {
        SetEvent(m_stop);
        m_thread.join();
        CloseHandle(m_port);
        CloseHandle(m_stop);
        CloseHandle(m_wake);
    }

    HANDLE port() const { return m_port; }

    // False once the I/O thread has found the device gone.
    bool queue(const QByteArray &bytes)
    {
        {
            std::lock_guard lock(m_outputMutex);
            m_output += bytes;
        }
        SetEvent(m_wake);
        return !m_failed;
    }

    void discardOutput()
    {
        {
            std::lock_guard lock(m_outputMutex);
            m_output.clear();
        }
        PurgeComm(m_port, PURGE_TXCLEAR | PURGE_TXABORT);
    }

    // The input epoch has moved on: the I/O thread drops its read before it writes again.
    void discardInput() { SetEvent(m_wake); }

private:
    void run()
    {
        Overlapped read;
        Overlapped write;
        char bytes[readChunk];
        QByteArray writing;
        int readEpoch = m_facility.m_inputEpoch.load();
        while (true) {
            // Output is taken before the epoch is read: a request queued after a discard then
            // always finds that discard done, and its reply a read of its own.
            if (!write.pending) {
                std::lock_guard lock(m_outputMutex);
                writing = std::exchange(m_output, {});
            }
            const int epoch = m_facility.m_inputEpoch.load();
            if (epoch != readEpoch) {
                // The bytes this read has taken, and those the driver holds, came before the discard.
                read.cancel(m_port);
                PurgeComm(m_port, PURGE_RXCLEAR);
                readEpoch = epoch;
            }
            if (!read.pending
                && !read.start([&](OVERLAPPED *io) { return ReadFile(m_port, bytes, readChunk, nullptr, io); }))
                break;
            if (!write.pending && !writing.isEmpty() && !write.start([&](OVERLAPPED *io) {
                    return WriteFile(m_port, writing.constData(), DWORD(writing.size()), nullptr, io);
                }))
                break;
            const HANDLE waits[] = {m_stop, m_wake, read.io.hEvent, write.io.hEvent};
            if (WaitForMultipleObjects(write.pending ? 4 : 3, waits, FALSE, INFINITE) == WAIT_FAILED)
                break;
            if (WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0) {
                finish(read, write);
                return;
            }
            if (read.done() && !readCompleted(read, bytes, readEpoch))
                break;
            if (write.done()) {
                write.pending = false;
                DWORD count = 0;
                // Aborted: the output was discarded.
                if (!GetOverlappedResult(m_port, &write.io, &count, FALSE) && GetLastError() != ERROR_OPERATION_ABORTED)
                    break;
                writing.clear();
            }
        }
        // Whatever failed, the device is no longer usable as it is.
        m_failed = true;
        finish(read, write);
        m_facility.postReport(m_session, &Win32SerialFacility::lost);
    }

    // Hands over what the read brought and counts the line errors met meanwhile; false when the
    // device is gone. A read ends only once bytes came, so an empty one is a device that failed.
    bool readCompleted(Overlapped &read, const char *bytes, int epoch)
    {
        read.pending = false;
        DWORD count = 0;
        const bool transferred = GetOverlappedResult(m_port, &read.io, &count, FALSE);
        if (count > 0)
            m_facility.postReceived(epoch, QByteArray(bytes, int(count)));
        unsigned long errors = 0;
        if (!m_facility.m_lineStatus(m_port, errors))
            return false;
        if (errors & lineErrors)
            m_facility.postReport(m_session, &Win32SerialFacility::lineErrorOccurred);
        else if (!transferred || count == 0)
            return false;
        return true;
    }

    void finish(Overlapped &read, Overlapped &write)
    {
        read.cancel(m_port);
        write.cancel(m_port);
    }

    Win32SerialFacility &m_facility;
    const HANDLE m_port;
    const int m_session; // of the open port, for reporting what happens to it
    HANDLE m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::mutex m_outputMutex;
    QByteArray m_output;
    std::atomic<bool> m_failed{false};
    std::thread m_thread; // last: starts once the rest is there
};

Win32SerialFacility::Win32SerialFacility(QString programDir, QObject *parent, LineStatus lineStatus)
    : BufferedSerialFacility(std::move(programDir), parent), m_lineStatus(std::move(lineStatus))
{
}

Win32SerialFacility::~Win32SerialFacility() = default;

bool Win32SerialFacility::PortOpen() const
{
    return m_line != nullptr;
}

bool Win32SerialFacility::openDevice(const QString &device, std::int32_t baud)
{
    // No sharing: a port another program holds is refused.
    const HANDLE port = CreateFileW(nativeName(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return false;
    if (!prepare(port, baud)) {
        CloseHandle(port);
        return false;
    }
    m_line = std::make_unique<Line>(*this, port);
    return true;
}

void Win32SerialFacility::closeDevice()
{
    // The I/O thread stops first: what it hands over until then still carries the old session
    // and epoch, and is dropped.
    m_line.reset();
    ++m_portSession;
    ++m_inputEpoch;
}

bool Win32SerialFacility::applyBaudRate(std::int32_t baud)
{
    return applyLine(m_line->port(), baud);
}

void Win32SerialFacility::discardDeviceInput()
{
    ++m_inputEpoch;
    m_line->discardInput();
}

void Win32SerialFacility::discardDeviceOutput()
{
    m_line->discardOutput();
}

bool Win32SerialFacility::writeDevice(const QByteArray &bytes)
{
    return m_line->queue(bytes);
}

void Win32SerialFacility::postReceived(int epoch, const QByteArray &bytes)
{
    QMetaObject::invokeMethod(
        this,
        [this, epoch, bytes] {
            if (epoch == m_inputEpoch)
                received(bytes);
        },
        Qt::QueuedConnection);
}

void Win32SerialFacility::postReport(int session, void (Win32SerialFacility::*report)())
{
    QMetaObject::invokeMethod(
        this,
        [this, session, report] {
            if (session == m_portSession)
                (this->*report)();
        },
        Qt::QueuedConnection);
}

} // namespace co2
