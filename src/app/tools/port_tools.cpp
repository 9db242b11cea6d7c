/*
 * Opens the three port tools from the menu and keeps the tool tips of the main window's port list
 * up to date. The finder and the survey follow one path: do nothing if already open, take the
 * selected port, stop the cyclic run, then create a dialog. The port map needs neither a selected
 * port nor a stopped run, and its changes lead back to refreshToolTips(), as do those the watcher
 * reports. printPortMap() gives the same map on the console without a window.
 */
#include "app/tools/port_tools.h"

#include "app/tools/sensor_finder_dialog.h"
#include "app/tools/tools_menu.h"
#include "app/window/frm_main.h"
#include "core/texts.h"
#include "platform/console_output.h"
#include "platform/message_box.h"
#include "platform/port_names.h"

#include <QComboBox>

namespace co2 {

PortTools::PortTools(frmMain &window, SerialLink &link, MessageBoxes &boxes, const QString &programDir,
                     std::function<void()> stopCyclicRun, ToolsMenu &menu)
    : m_window(window), m_link(link), m_boxes(boxes), m_programDir(programDir),
      m_stopCyclicRun(std::move(stopCyclicRun)), m_watcher(programDir)
{
    menu.addTool(QString::fromUtf8(text::kPortMapEntry), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { openPortMap(); });
    menu.addTool(QString::fromUtf8(text::kSensorFinderEntry), QKeySequence(Qt::CTRL | Qt::Key_F),
                 [this] { openSensorFinder(); });
    menu.addTool(QString::fromUtf8(text::kBusSurveyEntry), QKeySequence(Qt::CTRL | Qt::Key_B),
                 [this] { openBusSurvey(); });
    connect(&m_watcher, &SerialDeviceWatcher::changed, this, &PortTools::refreshToolTips);
    // Fills in the tips at once, without waiting for a first change.
    refreshToolTips();
}

PortTools::~PortTools()
{
    // The dialogs are children of the main window and not of this object, and the port map is
    // connected to m_watcher, so they are deleted here before the members go. The pointer to a
    // dialog already deleted is null, which delete accepts.
    delete m_portMap;
    delete m_finder;
    delete m_survey;
}

void PortTools::refreshToolTips()
{
    const std::vector<PortLinkEntry> links = portLinks(m_programDir);
    QComboBox &ports = *m_window.Combo1;
    for (int position = 0; position < ports.count(); ++position) {
        // The list is taken to hold COM1 onwards without gaps: position 0 is COM1, position 4 is
        // COM5.
        const auto n = static_cast<std::int16_t>(position + 1);
        const std::string device = portToolTip(n, links, builtInSerialDevice(n).toStdString());
        ports.setItemData(position, QString::fromStdString(device), Qt::ToolTipRole);
    }
}

void PortTools::openPortMap()
{
    if (!m_portMap) {
        m_portMap = new PortMapDialog(&m_window, m_programDir, m_watcher, m_listDevices);
        // Closing deletes the dialog and the QPointer turns null, so the next call builds a new
        // one.
        m_portMap->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_portMap, &PortMapDialog::mapChanged, this, &PortTools::refreshToolTips);
    }
    m_portMap->show();
    m_portMap->raise();
    m_portMap->activateWindow();
}

std::optional<std::int16_t> PortTools::selectedPort()
{
    const int position = m_window.Combo1->currentIndex();
    if (position < 0) {
        m_boxes.show(QString::fromUtf8(text::kSelectPort));
        return std::nullopt;
    }
    return static_cast<std::int16_t>(position + 1);
}

void PortTools::openSensorFinder()
{
    if (m_finder)
        return;
    const auto port = selectedPort();
    if (!port)
        return;
    // Read before the run is stopped, since the dialog uses it to decide whether to offer
    // resuming.
    const bool runWasGoing = m_window.Timer2->isTicking();
    m_stopCyclicRun();
    m_finder = new SensorFinderDialog(m_window, m_link, *port, runWasGoing, m_programDir);
    m_finder->setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_finder->finder(), &SensorFinder::probed, this, &PortTools::finderProbed);
    m_finder->show();
}

void PortTools::openBusSurvey()
{
    if (m_survey)
        return;
    // Asked before the run is stopped, so that a missing selection leaves the run going.
    const auto port = selectedPort();
    if (!port)
        return;
    m_stopCyclicRun();
    m_survey = new BusSurveyDialog(m_window, m_link, *port, m_programDir);
    m_survey->setAttribute(Qt::WA_DeleteOnClose);
    // The rows are copied, so that lastSurvey() still has them after the dialog is gone.
    connect(m_survey, &BusSurveyDialog::surveyed, this,
            [this](const std::vector<SurveyRow> &rows) { m_lastSurvey = rows; });
    m_survey->show();
}

int printPortMap(const QString &programDir)
{
    const std::vector<SerialDeviceEntry> devices = presentSerialDevices();
    const std::vector<PortLinkEntry> links = portLinks(programDir);
    writeToConsole(QString::fromStdString(portMapReport(devices, links, portLinksSupported())), false);
    // The hints go to the error stream, and refused devices do not change the exit status.
    for (const std::string &device : refusedDevices(devices, links))
        writeToConsole(permissionHintFor(QString::fromStdString(device)) + QLatin1Char('\n'), true);
    return 0;
}

} // namespace co2
