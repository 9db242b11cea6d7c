/*
 * Lists the system's serial devices, maintains the COMn links in the program's ports folder and
 * watches the folders where either can appear. Device entries come from the registry on Windows
 * and from QSerialPortInfo elsewhere, where the helpers add the by-id name, the owning group and
 * whether the user is refused access. mapPort and unmapPort return an empty string on success and
 * otherwise a text saying what went wrong. In the watcher, a folder change first renews the set of
 * watched folders and then starts a timer, whose timeout reports the change.
 */
#include "platform/serial_devices.h"
#include "core/texts.h"
#include "platform/system_error_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSerialPortInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace co2 {

namespace {

const QString kStableNames = QStringLiteral("/dev/serial/by-id");

std::string toStd(const QString &s)
{
    return s.toStdString();
}

QString portsDir(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("ports"));
}

#ifndef Q_OS_WIN
QString ownerGroup(const QString &devicePath)
{
    struct stat info { };
    if (::stat(QFile::encodeName(devicePath).constData(), &info) != 0)
        return {};
    // A group without an entry in the group database is shown by its number, so the result is
    // empty only when stat fails.
    const group *owner = ::getgrgid(info.st_gid);
    return owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(info.st_gid);
}

// Checked as opening checks it: with the effective user, groups and capabilities.
bool accessDenied(const QString &devicePath)
{
    // Only EACCES counts: a device that is missing or fails for another reason is not reported as
    // a permission problem.
    return ::faccessat(AT_FDCWD, QFile::encodeName(devicePath).constData(), R_OK | W_OK, AT_EACCESS) != 0
        && errno == EACCES;
}

QString userName()
{
    if (const passwd *user = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER", QStringLiteral("$USER"));
}

// The by-id name whose link reaches the device.
QString stableNameOf(const QString &devicePath)
{
    const QDir names(kStableNames);
    // QDir::System is needed because links to device nodes are neither regular files nor folders
    // and would otherwise be left out.
    for (const QFileInfo &name : names.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (name.canonicalFilePath() == devicePath)
            return name.absoluteFilePath();
    }
    return {};
}
#endif

} // namespace

std::vector<SerialDeviceEntry> presentSerialDevices()
{
    std::vector<SerialDeviceEntry> devices;
#ifdef Q_OS_WIN
    // Each value names a driver's device (\Device\Serial0); its data is the COM name the
    // system gave it. (QSettings would take the backslashes in the names for key separators.)
    HKEY map = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &map) == ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];
            wchar_t port[64];
            DWORD nameLength = 256;
            DWORD portBytes = sizeof port;
            DWORD type = 0;
            const LONG status = RegEnumValueW(map, index, name, &nameLength, nullptr, &type,
                                              reinterpret_cast<BYTE *>(port), &portBytes);
            if (status == ERROR_NO_MORE_ITEMS)
                break;
            // An entry that cannot be read or is not a string is skipped; the index still
            // advances, so the loop reaches the end of the list.
            if (status != ERROR_SUCCESS || type != REG_SZ)
                continue;
            SerialDeviceEntry device;
            // The byte count normally includes the terminating null: "COM3" arrives as 10 bytes,
            // that is 5 characters, and removing the null leaves 4.
            device.systemPath = toStd(QString::fromWCharArray(port, int(portBytes / sizeof(wchar_t))).remove(QChar(0)));
            device.description = toStd(QString::fromWCharArray(name, int(nameLength)));
            devices.push_back(std::move(device));
        }
        RegCloseKey(map);
    }
#else
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialDeviceEntry device;
        device.systemPath = toStd(info.systemLocation());
        device.stableName = toStd(stableNameOf(info.systemLocation()));
        if (info.hasVendorIdentifier())
            device.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            device.productId = info.productIdentifier();
        device.serialNumber = toStd(info.serialNumber());
        device.description = toStd(info.description());
        device.manufacturer = toStd(info.manufacturer());
        device.ownerGroup = toStd(ownerGroup(info.systemLocation()));
        device.permissionDenied = accessDenied(info.systemLocation());
        devices.push_back(std::move(device));
    }
#endif
    // Paths are compared as text, so /dev/ttyS10 comes before /dev/ttyS2.
    std::sort(devices.begin(), devices.end(),
              [](const SerialDeviceEntry &a, const SerialDeviceEntry &b) { return a.systemPath < b.systemPath; });
    return devices;
}

std::vector<PortLinkEntry> portLinks(const QString &programDir)
{
    std::vector<PortLinkEntry> links;
    if (!portLinksSupported())
        return links;
#ifndef Q_OS_WIN
    // Every kind of entry: the tool opens whatever takes the name in place of the built-in port.
    const QDir ports(portsDir(programDir));
    for (const QFileInfo &entry :
         ports.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const auto port = linkPortNumber(entry.fileName().toStdString());
        if (!port)
            continue;
        if (!entry.isSymLink()) {
            links.push_back({*port, {}, {}, PortEntryKind::notALink});
            continue;
        }
        // The resolved path is empty when the link dangles, while the target still tells where it
        // points.
        PortLinkEntry link{*port, toStd(entry.symLinkTarget()), toStd(entry.canonicalFilePath())};
        struct stat info { };
        // stat follows the link, so ELOOP shows a chain that never ends; a merely dangling link
        // fails with another error and keeps its default kind.
        if (::stat(QFile::encodeName(entry.absoluteFilePath()).constData(), &info) != 0 && errno == ELOOP) {
            link.kind = PortEntryKind::loop;
            link.resolved.clear(); // what Qt makes of a loop is no device
        }
        // Access is tested on the device itself, and only when there is one: a dangling or looping
        // link is not marked as denied.
        link.permissionDenied = !link.resolved.empty() && accessDenied(QString::fromStdString(link.resolved));
        links.push_back(std::move(link));
    }
#endif
    // The folder listing is ordered by name, which puts COM10 before COM2; here the numbers
    // decide.
    std::sort(links.begin(), links.end(),
              [](const PortLinkEntry &a, const PortLinkEntry &b) { return a.port < b.port; });
    return links;
}

QString mapPort(const QString &programDir, int n, const QString &target)
{
    if (!portLinksSupported())
        return QString::fromUtf8(text::kNoMapNeeded);
    const QDir folder(programDir);
    if (!folder.mkpath(QStringLiteral("ports")))
        return QString::fromUtf8(text::kCannotCreateFolder).arg(portsDir(programDir));
    const QString link = QDir(portsDir(programDir)).filePath(QStringLiteral("COM%1").arg(n));
    const QFileInfo existing(link);
    // exists() follows links and is false for a dangling one, so this refuses only a real file or
    // folder; any link, dangling or not, may be replaced.
    if (existing.exists() && !existing.isSymLink())
        return QString::fromUtf8(text::kNotALinkKept).arg(link);
    // Creating a link fails while the name is taken, so the old link goes first. This removes the
    // link and not the device it points to. If the removal fails, the link() call below fails too
    // and its error is returned.
    QFile::remove(link);
    QFile targetFile(target);
    if (!targetFile.link(link))
        return QString::fromUtf8(text::kCannotLink).arg(link, target, fileErrorText(targetFile));
    return {};
}

QString unmapPort(const QString &programDir, int n)
{
    const QString link = QDir(portsDir(programDir)).filePath(QStringLiteral("COM%1").arg(n));
    // Only a link is ever removed. A missing name and a real file or folder both end here with the
    // same text.
    if (!QFileInfo(link).isSymLink())
        return QString::fromUtf8(text::kNotALink).arg(link);
    QFile linkFile(link);
    return linkFile.remove() ? QString() : QString::fromUtf8(text::kCannotRemove).arg(link, fileErrorText(linkFile));
}

QString permissionHintFor(const QString &devicePath)
{
#ifdef Q_OS_WIN
    Q_UNUSED(devicePath);
    return {};
#else
    // The link is resolved first so that the group named in the hint is that of the device. A path
    // that leads nowhere gives an empty name and thus no hint.
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty() || !accessDenied(device))
        return {};
    return QString::fromStdString(permissionHint(toStd(device), toStd(ownerGroup(device)), toStd(userName())));
#endif
}

SerialDeviceWatcher::SerialDeviceWatcher(const QString &programDir, QObject *parent)
    : QObject(parent), m_programDir(programDir)
{
    // udev adds the by-id link a moment after the device node: report once both are there.
    m_settle.setSingleShot(true);
    // Each further change restarts the 300 ms, so a burst of changes is reported once, 300 ms
    // after its last one.
    m_settle.setInterval(300);
    connect(&m_settle, &QTimer::timeout, this, &SerialDeviceWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The folders are looked up again at once, without waiting for the timer, so that what
        // appears inside a newly created folder is noticed as well.
        watchWhatExists();
        m_settle.start();
    });
    watchWhatExists();
}

// Folders that appear later (the first USB adapter creates /dev/serial/by-id, the first save of a
// fresh per-user install the settings folder, the first map ports/) are watched for through the
// nearest folder above them that exists, until they exist themselves.
void SerialDeviceWatcher::watchWhatExists()
{
    if (!portLinksSupported())
        return;
    QStringList wanted;
    for (QString folder :
         {QStringLiteral("/dev"), QStringLiteral("/dev/serial"), kStableNames, m_programDir, portsDir(m_programDir)}) {
        folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        // Climbs until a folder exists; the root is its own parent and ends the loop. Without
        // /dev/serial, both it and /dev/serial/by-id become /dev, which the check below adds only
        // once.
        while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
            folder = QFileInfo(folder).path();
        if (!wanted.contains(folder))
            wanted << folder;
    }
    // Only the differences are applied, so folders that stay wanted keep their watch without a
    // gap.
    const QStringList watched = m_watcher.directories();
    for (const QString &folder : watched) {
        if (!wanted.contains(folder))
            m_watcher.removePath(folder);
    }
    for (const QString &folder : wanted) {
        if (!watched.contains(folder))
            m_watcher.addPath(folder);
    }
}

} // namespace co2
