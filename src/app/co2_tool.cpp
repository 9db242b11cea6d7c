/*
 * Builds the tool's object graph and connects its signals. The port comes first, then the shared
 * line and the window, then the serial link and transactions, then the operation handlers, and
 * last the menu tools that watch exchanges. Later objects hold references to earlier ones, so the
 * declaration order in the header fixes both construction and the reverse order of destruction.
 * Once running, port events go to the transactions, while exchanges made by tools go to the
 * session log. load() is a separate step after construction.
 */
#include "app/co2_tool.h"

#include "app/link/shared_line.h"
#include "app/link/shared_port.h"
#include "app/link/transactions.h"
#include "app/operations/address_handler.h"
#include "app/operations/cyclic_handler.h"
#include "app/operations/device_info_handler.h"
#include "app/operations/measurement_handler.h"
#include "app/operations/parameters_handler.h"
#include "app/operations/serial_link.h"
#include "app/tools/exchange_monitor.h"
#include "app/tools/exchange_tools.h"
#include "app/tools/port_tools.h"
#include "app/tools/sensor_setup_tools.h"
#include "app/tools/session_log.h"
#include "app/tools/tools_menu.h"
#include "app/window/frm_main.h"
#include "core/line_settings.h"
#include "core/texts.h"
#include "platform/serial_facility.h"

#include <QComboBox>
#include <QPushButton>

namespace co2 {

// The members initialise in the header's order, whatever order is written here, so moving a
// declaration there can hand a constructor an object that does not exist yet. programDir is moved
// into the serial link; PortTools therefore asks the link for it instead of using the emptied
// parameter.
Co2Tool::Co2Tool(SerialFacility &facility, MessageBoxes &boxes, QString programDir, TrendWindowMaker makeTrendWindow)
    : m_port(std::make_unique<SharedPort>(facility)), m_sharedLine(std::make_unique<SharedLine>(*m_port)),
      m_window(std::make_unique<frmMain>()),
      m_link(std::make_unique<SerialLink>(*m_window, *m_port, boxes, std::move(programDir))),
      m_transactions(std::make_unique<Transactions>(*m_window, m_window->state, *m_port, boxes)),
      m_measurement(std::make_unique<MeasurementHandler>(*m_window, *m_transactions, boxes)),
      m_cyclic(std::make_unique<CyclicHandler>(*m_window, *m_measurement, boxes)),
      m_parameters(std::make_unique<ParametersHandler>(*m_window, *m_transactions, boxes)),
      m_address(std::make_unique<AddressHandler>(*m_window, *m_transactions, boxes)),
      m_deviceInfo(std::make_unique<DeviceInfoHandler>(*m_window, *m_transactions, boxes)),
      m_toolsMenu(new ToolsMenu(*m_window)),
      m_portTools(std::make_unique<PortTools>(
          *m_window, *m_link, boxes, m_link->programDir(), [this] { m_cyclic->cmdStopOnceClick(); }, *m_toolsMenu)),
      m_setupTools(std::make_unique<SensorSetupTools>(*m_window, *m_sharedLine, *m_toolsMenu)),
      m_monitor(std::make_unique<ExchangeMonitor>([this] { return m_port->bufferedInput(); },
                                                  [this]() -> std::optional<CyclicPace> {
                                                      // Parsed again at each call, so the pace follows the
                                                      // port's current settings; settings that do not
                                                      // parse give no pace.
                                                      const auto baud = parseLineSettings(
                                                          m_port->Settings().toStdString());
                                                      return baud ? m_cyclic->pace(*baud) : std::nullopt;
                                                  })),
      m_exchangeTools(
          std::make_unique<ExchangeTools>(*m_window, *m_toolsMenu, *m_monitor, boxes, std::move(makeTrendWindow)))
{
    m_transactions->addListener(*m_monitor);
    // The mark sets the finder's probes apart in the log from the shared line's exchanges, which
    // are written without one.
    QObject::connect(m_portTools.get(), &PortTools::finderProbed, m_window.get(), [this](const Exchange &probe) {
        m_exchangeTools->sessionLog().writeToolExchange(probe, text::kFinderRowMark);
    });
    // The serial link's controls and the port's events; the operations' handlers wired theirs.
    // The port list's Click is a user's choice of an entry; start-up runs the same handler itself
    // when it selects one.
    frmMain &w = *m_window;
    m_sharedLine->closeWith(w);
    // The shared line and the port outlive the window, being declared before it. Naming w as
    // context ends these connections when the window goes.
    QObject::connect(m_sharedLine.get(), &SharedLine::exchanged, &w,
                     [this](const Exchange &exchange) { m_exchangeTools->sessionLog().writeToolExchange(exchange); });
    QObject::connect(w.Combo1, &QComboBox::activated, &w, [this] { m_link->portSelection(); });
    QObject::connect(w.cmdCom, &QPushButton::clicked, &w, [this] { m_link->saveSettings(); });
    QObject::connect(m_port.get(), &SerialFacility::OnComm, &w, [this] { m_transactions->onComm(); });
}

// Defined here because the header only forward-declares the members' types, and unique_ptr needs
// them complete to delete them.
Co2Tool::~Co2Tool() = default;

// Start-up runs with the constructor's handlers and connections already in place.
void Co2Tool::load()
{
    m_link->startup();
}

} // namespace co2
