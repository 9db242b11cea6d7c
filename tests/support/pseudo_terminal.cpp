/*
 * Creates a pseudo-terminal and carries a test's bytes across its non-blocking master. What the
 * tool sends collects in m_received, which drainMaster() fills and readAvailable() empties, so
 * waitForBytes() can count bytes without taking them. The slave descriptor held beside the master
 * serves to set raw mode, to read the line settings back and to poll the tool's input queue. When
 * the constructor fails, errorText() is set and isValid() stays false.
 */
#include "pseudo_terminal.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <asm/termbits.h> // termios2: the baud rate as a number, standard or not
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace co2::test {

namespace {

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool makeRaw(int fd)
{
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    // With VMIN and VTIME both 0, a read returns at once with what is queued, even if that is
    // nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    // O_NONBLOCK is what lets drainMaster() stop when no bytes are left; O_NOCTTY keeps the
    // terminal from becoming the test's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0) {
        m_error = systemError("posix_openpt");
        return;
    }
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        // The text is taken before closeMaster(), whose close() may overwrite errno.
        m_error = systemError("grantpt/unlockpt");
        closeMaster();
        return;
    }
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    m_slaveHold = ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveHold < 0 || !makeRaw(m_slaveHold)) {
        m_error = systemError("open slave");
        closeMaster();
    }
}

PseudoTerminal::~PseudoTerminal()
{
    closeMaster();
    if (m_slaveHold >= 0)
        ::close(m_slaveHold);
}

bool PseudoTerminal::isValid() const
{
    return m_master >= 0 && m_slaveHold >= 0;
}

QString PseudoTerminal::errorText() const
{
    return m_error;
}

QString PseudoTerminal::slavePath() const
{
    return m_slavePath;
}

bool PseudoTerminal::linkAsPort(const QString &programDir, int n) const
{
    const QDir dir(programDir);
    if (!dir.mkpath(QStringLiteral("ports")))
        return false;
    const QString link = dir.filePath(QStringLiteral("ports/COM%1").arg(n));
    // QFile::link() does not replace an existing file, so a link left by an earlier call goes
    // first; that there may be none does not matter.
    QFile::remove(link);
    return QFile::link(m_slavePath, link);
}

// EINTR is retried, but a full line (EAGAIN) returns false, and part of the bytes may have gone
// out by then. With the master closed only an empty array gives true.
bool PseudoTerminal::write(const QByteArray &bytes)
{
    qsizetype written = 0;
    while (m_master >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            written += n;
    }
    return written == bytes.size();
}

// Stops at the first read that brings nothing, whether the line is empty, at its end or failing;
// callers see the difference only through m_received.
void PseudoTerminal::drainMaster()
{
    char chunk[4096];
    while (m_master >= 0) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            return;
        m_received.append(chunk, n);
    }
}

QByteArray PseudoTerminal::readAvailable()
{
    drainMaster();
    return std::exchange(m_received, {});
}

bool PseudoTerminal::waitForBytes(int count, int timeoutMs)
{
    // Bytes that came before the call count too; no event loop runs when they suffice.
    drainMaster();
    if (m_received.size() >= count)
        return true;
    if (m_master < 0)
        return false;
    QEventLoop loop;
    QSocketNotifier notifier(m_master, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        const qsizetype before = m_received.size();
        drainMaster();
        // Readable without bytes means the master failed: stop rather than spin.
        if (m_received.size() >= count || m_received.size() == before)
            loop.quit();
    });
    // The loop is the timer's receiver, so when the bytes come first and the loop is destroyed,
    // the late timeout calls nothing.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return m_received.size() >= count;
}

bool PseudoTerminal::bytesWaitForTool(int timeoutMs) const
{
    // Every descriptor of the slave reads the same input queue.
    pollfd slave{m_slaveHold, POLLIN, 0};
    // A hang-up or error also makes poll() return above 0, so POLLIN is checked as well.
    return ::poll(&slave, 1, timeoutMs) > 0 && (slave.revents & POLLIN);
}

QString PseudoTerminal::lineSettings() const
{
    termios2 tio{};
    // The slave stays open after closeMaster(), so the master has to be checked for the result to
    // be empty then.
    if (m_master < 0 || ::ioctl(m_slaveHold, TCGETS2, &tio) != 0)
        return {};
    // PARODD counts only while PARENB is set: without PARENB the parity is N whatever PARODD says.
    const char parity = !(tio.c_cflag & PARENB) ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
    int dataBits = 8;
    switch (tio.c_cflag & CSIZE) {
    case CS5: dataBits = 5; break;
    case CS6: dataBits = 6; break;
    case CS7: dataBits = 7; break;
    default: break;
    }
    const int stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return QStringLiteral("%1,%2,%3,%4").arg(tio.c_ospeed).arg(QLatin1Char(parity)).arg(dataBits).arg(stopBits);
}

// The slave descriptor stays open until destruction: while it is, the kernel does not hand the
// pseudo-terminal's number to another test, whose open would then meet this one's lock file.
void PseudoTerminal::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Marks the master closed, so that the destructor's call after a test's own does not close a
    // descriptor number reused since.
    m_master = -1;
}

bool PseudoTerminal::isOpen() const
{
    return m_master >= 0;
}

} // namespace co2::test
