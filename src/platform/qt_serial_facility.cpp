#include "platform/qt_serial_facility.h"

#include "platform/console_output.h"
#include "platform/serial_devices.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace co2 {

QtSerialFacility::QtSerialFacility(QString programDir, QObject *parent)
    : BufferedSerialFacility(std::move(programDir), parent)
{
    // QSerialPort does not announce bytes it read while a handler of its readyRead ran an event
    // loop of its own (a message box): they are taken here once the handler has returned.
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        while (m_port.isOpen() && m_port.bytesAvailable() > 0)
            received(takeReceived());
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialFacility::onError);
    // VMIN matters only to the event loop's poll, and a send moves the threshold to 0 and back to
    // the reply's length: the line discipline is told once, just before the next poll, the count
    // the buffer then awaits (mostly the one it already has). The event dispatcher announces its
    // polls with one of these two signals (without glib, posted events may still run between
    // awake and a poll that does not wait; the poll after it has the new count).
    if (auto *dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &QtSerialFacility::applyMinimumRead);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &QtSerialFacility::applyMinimumRead);
        m_minimumReadBeforePoll = true;
    }
}

QtSerialFacility::~QtSerialFacility()
{
    m_port.disconnect(this);
    closeDevice();
}

bool QtSerialFacility::PortOpen() const
{
    return m_port.isOpen();
}

bool QtSerialFacility::openDevice(const QString &device, std::int32_t baud)
{
    // Open the device under its own name so that its lock is the one other programs take too.
    const QString target = QFileInfo(device).canonicalFilePath();
    m_port.setPortName(target.isEmpty() ? device : target);
    if (!m_port.open(QIODevice::ReadWrite)) {
        // The window's message for the closed port carries the hint; a console sees it at once.
        if (const QString hint = permissionHintFor(device); !hint.isEmpty()) {
            refusedPermission(hint);
            writeToConsole(hint + QLatin1Char('\n'), true);
        }
        return false;
    }
    const bool configured = m_port.setBaudRate(baud) && m_port.setDataBits(QSerialPort::Data8)
        && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
        && m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_minimumRead = -1;
    if (!configured)
        closeDevice();
    return configured;
}

void QtSerialFacility::closeDevice()
{
    m_closing = true;
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
    m_closing = false;
}

bool QtSerialFacility::applyBaudRate(std::int32_t baud)
{
    // QSerialPort writes back its own copy of the line settings, VMIN with them.
    const bool applied = m_port.setBaudRate(baud);
    m_minimumRead = -1;
    awaitedChanged();
    return applied;
}

void QtSerialFacility::discardDeviceInput()
{
    m_port.readAll();
    m_port.clear(QSerialPort::Input);
}

void QtSerialFacility::discardDeviceOutput()
{
    m_port.clear(QSerialPort::Output);
}

bool QtSerialFacility::writeDevice(const QByteArray &bytes)
{
    // The frame goes to the device now, without blocking, rather than after the event loop has
    // repainted what the send changed. Written straight to the descriptor, it leaves QSerialPort's
    // write notifier off: no further wake-up of the event loop to report it written. Only what
    // the device does not take at once waits in QSerialPort's queue, behind whatever waits there.
    qsizetype written = 0;
    if (m_port.bytesToWrite() == 0) {
        const ssize_t taken = ::write(static_cast<int>(m_port.handle()), bytes.constData(), std::size_t(bytes.size()));
        if (taken > 0)
            written = taken;
        else if (taken < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && !deviceIsThere()) {
            lost();
            return false;
        }
    }
    if (written == bytes.size())
        return true;
    // A full output queue or an unexpected error: QSerialPort writes the rest and reports its errors.
    const qsizetype rest = bytes.size() - written;
    if (m_port.write(bytes.constData() + written, rest) != rest)
        return false;
    m_port.flush();
    return m_port.isOpen();
}

int QtSerialFacility::deviceInputCount() const
{
    int held = 0;
    if (::ioctl(static_cast<int>(m_port.handle()), FIONREAD, &held) != 0)
        held = 0;
    return int(m_port.bytesAvailable()) + held;
}

QByteArray QtSerialFacility::takeDeviceInput()
{
    QByteArray bytes = takeReceived();
    const int held = deviceInputCount() - int(m_port.bytesAvailable());
    if (held > 0) {
        const qsizetype before = bytes.size();
        bytes.resize(before + held);
        const ssize_t taken = ::read(static_cast<int>(m_port.handle()), bytes.data() + before, std::size_t(held));
        bytes.resize(before + std::max<qsizetype>(0, taken));
    }
    return bytes;
}

void QtSerialFacility::awaitedChanged()
{
    m_wantedMinimumRead = std::clamp(bytesAwaited(), 1, 255);
    if (!m_minimumReadBeforePoll)
        applyMinimumRead();
}

void QtSerialFacility::applyMinimumRead()
{
    // With VTIME 0 the line discipline reports the device readable to poll only once VMIN bytes
    // are there; a hang-up or error still at once. Reads take whatever has come, as before.
    if (m_wantedMinimumRead == m_minimumRead || !m_port.isOpen())
        return;
    const int device = static_cast<int>(m_port.handle());
    termios settings{};
    if (::tcgetattr(device, &settings) != 0)
        return;
    settings.c_cc[VMIN] = static_cast<cc_t>(m_wantedMinimumRead);
    settings.c_cc[VTIME] = 0;
    if (::tcsetattr(device, TCSANOW, &settings) == 0)
        m_minimumRead = m_wantedMinimumRead;
}

QByteArray QtSerialFacility::takeReceived()
{
    // readAll() would hand over QSerialPort's read buffer, which then allocates a new one of
    // 16 KB for the next read; read() copies and leaves it in place.
    QByteArray bytes(m_port.bytesAvailable(), Qt::Uninitialized);
    bytes.resize(std::max<qint64>(0, m_port.read(bytes.data(), bytes.size())));
    return bytes;
}

bool QtSerialFacility::deviceIsThere() const
{
    pollfd device{static_cast<int>(m_port.handle()), POLLIN, 0};
    return ::poll(&device, 1, 0) >= 0 && !(device.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void QtSerialFacility::onError(QSerialPort::SerialPortError error)
{
    // Errors that refuse a single call leave the port usable; the call reports them itself.
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError:
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError: return;
    default: break;
    }
    if (!m_port.isOpen() || m_closing)
        return;
    // QSerialPort classifies a read or write by the errno it finds: a read that gets no bytes
    // because the input was just discarded (InBufferCount = 0 flushes the device) meets whatever
    // errno was left, and a write to a full output queue meets EAGAIN. Only a device that hung up
    // or failed is gone; otherwise the bytes stay queued and reading goes on (a ResourceError has
    // stopped it: readAll restarts it).
    if (deviceIsThere()) {
        m_port.clearError();
        if (error == QSerialPort::ResourceError)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_port.isOpen())
                        received(takeReceived());
                },
                Qt::QueuedConnection);
        return;
    }
    // QSerialPort keeps reporting a failed read until the port is closed.
    lost();
}

} // namespace co2
