/*
 * Makes a device unopenable for the calling thread and undoes it afterwards. The constructor
 * changes the mode, then the capabilities, and flags each change that succeeded; a failing step
 * fills m_error and ends the work there. The destructor reverts just the flagged changes, in
 * reverse order, and must run on the same thread, since the capability calls act on the caller.
 */
#include "denied_device.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace co2::test {

namespace {

// Both capability numbers are below 32, so their bits lie in the first of the two data words.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// The calling thread's capability sets (glibc has no wrapper; libcap is not needed for two bits).
bool capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setEffective(const unsigned (&effective)[2])
{
    __user_cap_data_struct data[2]{};
    if (!capabilities(data))
        return false;
    // Only the effective sets change. The permitted sets go back as read, and that is what lets
    // the destructor raise the dropped bits again.
    data[0].effective = effective[0];
    data[1].effective = effective[1];
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

DeniedDevice::DeniedDevice(const QString &path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    if (::stat(name.constData(), &info) != 0 || ::chmod(name.constData(), 0) != 0) {
        m_error = systemError("chmod");
        return;
    }
    // Drops the file type bits, which chmod does not take: 0100644 becomes 0644.
    m_mode = info.st_mode & 07777;
    m_modeChanged = true;

    __user_cap_data_struct data[2]{};
    if (!capabilities(data)) {
        m_error = systemError("capget");
        return;
    }
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    if ((m_effective[0] & kOverrides) == 0)
        return; // an ordinary user: the mode is enough
    if (!setEffective({m_effective[0] & ~kOverrides, m_effective[1]})) {
        m_error = systemError("capset");
        return;
    }
    m_capabilitiesDropped = true;
}

DeniedDevice::~DeniedDevice()
{
    // The capabilities first: changing the mode back may need them.
    if (m_capabilitiesDropped)
        setEffective(m_effective);
    if (m_modeChanged)
        ::chmod(QFile::encodeName(m_path).constData(), m_mode);
}

} // namespace co2::test
