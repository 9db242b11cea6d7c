#pragma once
// The whole tool: the window, the serial link, the transactions and the operations' handlers,
// each of which wires its own controls. The serial facility and the message boxes are handed in, so tests can use a
// pseudo-terminal and a recorder. The window's port is shared in turns with the tools' requests (sharedLine).

#include "app/tools/exchange_tools.h"

#include <QString>
#include <memory>

namespace co2 {

class frmMain;
class MessageBoxes;
class SerialFacility;
class SerialLink;
class Transactions;
class MeasurementHandler;
class CyclicHandler;
class ParametersHandler;
class AddressHandler;
class DeviceInfoHandler;
class PortTools;
class SharedLine;
class SharedPort;
class ExchangeMonitor;
class ToolsMenu;

class Co2Tool {
public:
    Co2Tool(SerialFacility &port, MessageBoxes &boxes, QString programDir, TrendWindowMaker makeTrendWindow);
    ~Co2Tool();

    void load(); // start-up; run once before the window is first shown

    frmMain &window() { return *m_window; }
    PortTools &portTools() { return *m_portTools; }
    ExchangeMonitor &monitor() { return *m_monitor; }
    ToolsMenu &toolsMenu() { return *m_toolsMenu; }
    ExchangeTools &exchangeTools() { return *m_exchangeTools; }
    // The window's port for a tool's requests, in turns with the window's own.
    SharedLine &sharedLine() { return *m_sharedLine; }

private:
    std::unique_ptr<SharedPort> m_port; // the window's view of the facility handed in
    std::unique_ptr<SharedLine> m_sharedLine;
    std::unique_ptr<frmMain> m_window;
    std::unique_ptr<SerialLink> m_link;
    std::unique_ptr<Transactions> m_transactions;
    std::unique_ptr<MeasurementHandler> m_measurement;
    std::unique_ptr<CyclicHandler> m_cyclic;
    std::unique_ptr<ParametersHandler> m_parameters;
    std::unique_ptr<AddressHandler> m_address;
    std::unique_ptr<DeviceInfoHandler> m_deviceInfo;
    ToolsMenu *m_toolsMenu; // owned by the window
    std::unique_ptr<PortTools> m_portTools;
    // The tools that watch the exchanges.
    std::unique_ptr<ExchangeMonitor> m_monitor;
    std::unique_ptr<ExchangeTools> m_exchangeTools;
};

} // namespace co2
