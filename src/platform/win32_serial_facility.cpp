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
    static const QRegularExpression comName(QStringLiteral("^COM[0-9]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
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
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // A line error fails the pending read, so it is seen at once.
    dcb.fAbortOnError = TRUE;
    return SetCommState(port, &dcb);
}

bool prepare(HANDLE port, std::int32_t baud)
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = quietLineMs;
    return SetupComm(port, readChunk, readChunk) && applyLine(port, baud)
        && SetCommTimeouts(port, &timeouts)
        && PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
}

// Why the device failed: a line error it reports, or else the device is gone.
int failureEvent(HANDLE port)
{
    DWORD errors = 0;
    if (ClearCommError(port, &errors, nullptr) && (errors & lineErrors))
        return LineErrorEvent;
    return DeviceLostEvent;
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

    OVERLAPPED io{};
    bool pending = false;
};

} // namespace

// The open port: its handle and the I/O thread that owns every read and write on it.
class Win32SerialFacility::Line {
public:
    Line(Win32SerialFacility &facility, HANDLE port)
        : m_facility(facility), m_port(port), m_session(facility.m_portSession),
          m_thread([this] { run(); })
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

    void queue(const QByteArray &bytes)
    {
        {
            std::lock_guard lock(m_outputMutex);
            m_output += bytes;
        }
        SetEvent(m_wake);
    }

    void discardOutput()
    {
        {
            std::lock_guard lock(m_outputMutex);
            m_output.clear();
        }
        PurgeComm(m_port, PURGE_TXCLEAR | PURGE_TXABORT);
    }

private:
    void run()
    {
        Overlapped read;
        Overlapped write;
        char bytes[readChunk];
        QByteArray writing;
        int failure = NoCommEvent;
        while (failure == NoCommEvent) {
            if (!read.pending
                && !read.start([&](OVERLAPPED *io) { return ReadFile(m_port, bytes, readChunk, nullptr, io); })) {
                failure = failureEvent(m_port);
                break;
            }
            if (!write.pending) {
                {
                    std::lock_guard lock(m_outputMutex);
                    writing = std::exchange(m_output, {});
                }
                if (!writing.isEmpty()
                    && !write.start([&](OVERLAPPED *io) {
                           return WriteFile(m_port, writing.constData(), DWORD(writing.size()), nullptr, io);
                       })) {
                    failure = failureEvent(m_port);
                    break;
                }
            }
            const HANDLE waits[] = {m_stop, m_wake, read.io.hEvent, write.io.hEvent};
            WaitForMultipleObjects(write.pending ? 4 : 3, waits, FALSE, INFINITE);
            if (WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0)
                break;
            DWORD count = 0;
            if (read.done()) {
                read.pending = false;
                if (!GetOverlappedResult(m_port, &read.io, &count, FALSE)) {
                    failure = failureEvent(m_port);
                    break;
                }
                if (count > 0)
                    m_facility.postReceived(m_facility.m_inputEpoch.load(), QByteArray(bytes, int(count)));
                DWORD errors = 0;
                if (ClearCommError(m_port, &errors, nullptr) && (errors & lineErrors))
                    failure = LineErrorEvent;
            }
            if (write.done()) {
                write.pending = false;
                // Aborted: the output was discarded.
                if (!GetOverlappedResult(m_port, &write.io, &count, FALSE)
                    && GetLastError() != ERROR_OPERATION_ABORTED) {
                    failure = failureEvent(m_port);
                    break;
                }
                writing.clear();
            }
        }
        CancelIoEx(m_port, nullptr);
        DWORD ignored = 0;
        for (Overlapped *io : {&read, &write})
            if (io->pending)
                GetOverlappedResult(m_port, &io->io, &ignored, TRUE);
        if (failure != NoCommEvent)
            m_facility.postLost(m_session, failure);
    }

    Win32SerialFacility &m_facility;
    const HANDLE m_port;
    const int m_session; // of the open port, for reporting its failure
    HANDLE m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::mutex m_outputMutex;
    QByteArray m_output;
    std::thread m_thread; // last: starts once the rest is there
};

Win32SerialFacility::Win32SerialFacility(QString programDir, QObject *parent)
    : BufferedSerialFacility(std::move(programDir), parent)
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
    const HANDLE port = CreateFileW(nativeName(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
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
    ++m_portSession;
    ++m_inputEpoch;
    m_line.reset();
}

bool Win32SerialFacility::applyBaudRate(std::int32_t baud)
{
    return applyLine(m_line->port(), baud);
}

void Win32SerialFacility::discardDeviceInput()
{
    ++m_inputEpoch;
    PurgeComm(m_line->port(), PURGE_RXCLEAR);
}

void Win32SerialFacility::discardDeviceOutput()
{
    m_line->discardOutput();
}

bool Win32SerialFacility::writeDevice(const QByteArray &bytes)
{
    m_line->queue(bytes);
    return true;
}

void Win32SerialFacility::postReceived(int epoch, const QByteArray &bytes)
{
    QMetaObject::invokeMethod(
        this, [this, epoch, bytes] {
            if (epoch == m_inputEpoch)
                received(bytes);
        },
        Qt::QueuedConnection);
}

void Win32SerialFacility::postLost(int session, int event)
{
    QMetaObject::invokeMethod(
        this, [this, session, event] {
            if (session == m_portSession)
                lost(event);
        },
        Qt::QueuedConnection);
}

} // namespace co2
