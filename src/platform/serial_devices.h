#pragma once
// What the port map needs from the system: the serial devices present (with their stable
// /dev/serial/by-id names, USB identity and owning group), the ports/COMn links of the program's
// folder, making and removing such a link, the permission hint for a refused device, and a
// watcher that says when any of it changed.

#include "core/port_map.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

namespace co2 {

// Linux: QSerialPortInfo's devices; Windows: the system's COM names.
std::vector<SerialDeviceEntry> presentSerialDevices();

// The ports/COMn entries (n from 1 to 99) in programDir, links or not; none on Windows.
std::vector<PortLinkEntry> portLinks(const QString &programDir);

// Whether COMn can be mapped here: Windows names its ports itself.
constexpr bool portLinksSupported()
{
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

// Points ports/COMn at target, replacing an earlier link; an error text when that failed.
QString mapPort(const QString &programDir, int n, const QString &target);
// Removes the link ports/COMn (only a link); an error text when that failed.
QString unmapPort(const QString &programDir, int n);

// The hint for a device that this user may not read and write (EACCES), empty otherwise.
QString permissionHintFor(const QString &devicePath);

// Says changed() once things settle after a device was plugged in or removed, or a link of
// ports/ changed. Driven by the file system's notifications, not by polling.
class SerialDeviceWatcher : public QObject {
    Q_OBJECT
public:
    explicit SerialDeviceWatcher(const QString &programDir, QObject *parent = nullptr);

signals:
    void changed();

private:
    void watchWhatExists();

    QString m_programDir;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace co2
