#pragma once
// "端口映射": the serial devices present, the COMn each one is opened as, and mapping a device to
// a free COMn (a ports/COMn link to its stable name) or removing a map. The list follows devices
// being plugged in or removed while the window is open. On Windows the system's own COM names
// are shown and no map is needed.

#include "core/port_map.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace co2 {

class SerialDeviceWatcher;

class PortMapDialog : public QDialog {
    Q_OBJECT
public:
    using DeviceLister = std::function<std::vector<SerialDeviceEntry>()>;

    PortMapDialog(QWidget *parent, const QString &programDir, SerialDeviceWatcher &watcher, DeviceLister listDevices);

    // Lists devices and links again.
    void reload();

    QTreeWidget *devices;
    QComboBox *freePortsBox;
    QPushButton *mapButton, *unmapButton, *closeButton;
    QLabel *hints, *problem;

signals:
    void mapChanged();

private:
    void mapSelected();
    void unmapSelected();
    void selectionChanged();

    QString m_programDir;
    DeviceLister m_listDevices;
    std::vector<SerialDeviceEntry> m_present;
};

} // namespace co2
