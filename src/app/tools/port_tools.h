#pragma once
// The port tools of the main window: "端口映射…" (Ctrl+P), "查找传感器…" (Ctrl+F) and "总线巡检…"
// (Ctrl+B) in the observation window's menu, and the tool tip of each port list entry naming the device it
// opens now, kept current as devices and links come and go.

#include "app/tools/bus_survey_dialog.h"
#include "app/tools/port_map_dialog.h"
#include "app/tools/sensor_finder_dialog.h"
#include "platform/serial_devices.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace co2 {

class frmMain;
class MessageBoxes;
class SerialLink;
class ToolsMenu;

class PortTools : public QObject {
    Q_OBJECT
public:
    // stopCyclicRun: what "停止" does; the finder and the survey run it first. boxes: for "请选择端口"
    // when the window has no port selected for them.
    PortTools(frmMain &window, SerialLink &link, MessageBoxes &boxes, const QString &programDir,
              std::function<void()> stopCyclicRun, ToolsMenu &menu);
    ~PortTools() override;

    void openPortMap();
    void openSensorFinder();
    void openBusSurvey();
    void refreshToolTips();

    PortMapDialog *portMapDialog() const { return m_portMap; }
    SensorFinderDialog *sensorFinderDialog() const { return m_finder; }
    BusSurveyDialog *busSurveyDialog() const { return m_survey; }
    // The rows of the last survey run since the tool started (none before one).
    const std::vector<SurveyRow> &lastSurvey() const { return m_lastSurvey; }
    // Where the port map takes its devices from (the system's list unless a test says otherwise).
    void setDeviceLister(PortMapDialog::DeviceLister lister) { m_listDevices = std::move(lister); }

signals:
    // A probe of the finder ended: for the session log.
    void finderProbed(const co2::Exchange &exchange);

private:
    // The COMn of the port list's selected entry, which the window opens; nothing, after asking for
    // one, when no entry is selected.
    std::optional<std::int16_t> selectedPort();

    frmMain &m_window;
    SerialLink &m_link;
    MessageBoxes &m_boxes;
    QString m_programDir;
    std::function<void()> m_stopCyclicRun;
    SerialDeviceWatcher m_watcher;
    PortMapDialog::DeviceLister m_listDevices = presentSerialDevices;
    QPointer<PortMapDialog> m_portMap;
    QPointer<SensorFinderDialog> m_finder;
    QPointer<BusSurveyDialog> m_survey;
    std::vector<SurveyRow> m_lastSurvey;
};

// `co2tool --ports`: the port map on standard output, the permission hints on standard error.
// Returns the exit status.
int printPortMap(const QString &programDir);

} // namespace co2
