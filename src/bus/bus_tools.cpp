/*
 * Adds the bus table to the tools menu and owns its one window. The menu entry builds that window
 * on first use and afterwards brings it forward, while the session log asks the same window for
 * row labels through a callback. Both meet in m_table, a QPointer that is null while there is no
 * window.
 */
#include "bus/bus_tools.h"

#include "app/co2_tool.h"
#include "app/tools/port_tools.h"
#include "app/tools/session_log.h"
#include "app/tools/tools_menu.h"
#include "app/window/frm_main.h"
#include "bus/bus_table_window.h"
#include "core/port_map.h"
#include "core/texts.h"
#include "platform/port_names.h"
#include "platform/serial_devices.h"

namespace co2 {

BusTools::BusTools(Co2Tool &tool, RequestLine &line, MessageBoxes &boxes, TrendWindowMaker makeTrend,
                   QString programDir)
    : m_tool(tool), m_line(line), m_boxes(boxes), m_makeTrend(std::move(makeTrend)), m_programDir(std::move(programDir))
{
    // The session log's label column: the table's label of the request's address.
    tool.exchangeTools().sessionLog().setAddressLabels([this](std::uint8_t address) {
        // Without a window, or for an address that has no row, the log gets an empty label.
        const auto position = m_table ? m_table->model().positionOf(address) : std::nullopt;
        return position ? m_table->model().row(*position).label() : std::string();
    });
    tool.toolsMenu().addTool(QString::fromUtf8(text::kBusTableEntry), QKeySequence(Qt::CTRL | Qt::Key_M),
                             [this] { openBusTable(); });
}

BusTools::~BusTools()
{
    // Removed first, since the callback captures this and reads m_table.
    m_tool.exchangeTools().sessionLog().setAddressLabels({});
    delete m_table;
}

BusTableWindow *BusTools::busTable() const
{
    return m_table;
}

void BusTools::openBusTable()
{
    if (!m_table) {
        frmMain &window = m_tool.window();
        const std::int16_t port = window.state.CommNum;
        const QString portText = QString::fromUtf8(text::kFinderPort)
                                     .arg(port)
                                     .arg(QString::fromStdString(portToolTip(port, portLinks(m_programDir),
                                                                             builtInSerialDevice(port).toStdString())));
        m_table = new BusTableWindow(
            window, m_line, m_boxes, m_makeTrend, [this] { return m_tool.portTools().lastSurvey(); }, portText);
        // Closing deletes the window and so nulls m_table; the next call builds a new one with the
        // port text of that moment.
        m_table->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_table->show();
    m_table->raise();
    m_table->activateWindow();
}

} // namespace co2
