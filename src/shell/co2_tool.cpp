/*
 * Builds the tool's window and the parts that work behind it, and ties them together. User events
 * go from the window's widgets to the link, the measurement, the cyclic run or one of the panels.
 * Serial events go from the port to the transactions, whose replies return to a panel through the
 * decoder set for their kind. Construction only connects; load() then starts the link.
 */
#include "shell/co2_tool.h"

#include "modbus/transactions.h"
#include "ops/address_panel.h"
#include "ops/cyclic_run.h"
#include "ops/device_info_panel.h"
#include "ops/measurement_panel.h"
#include "ops/parameters_panel.h"
#include "platform/serial_facility.h"
#include "shell/frm_main.h"
#include "shell/serial_link.h"

#include <QComboBox>
#include <QPushButton>

namespace co2 {

// The later parts take references to the earlier ones, the window first of all. Members are
// initialised in the order the class declares them, so that order has to match this dependency.
Co2Tool::Co2Tool(SerialFacility &port, MessageBoxes &boxes, QString programDir)
    : m_window(std::make_unique<frmMain>()),
      m_link(std::make_unique<SerialLink>(*m_window, port, boxes, std::move(programDir))),
      m_transactions(std::make_unique<Transactions>(*m_window, port, boxes)),
      m_measurement(std::make_unique<MeasurementPanel>(*m_window, *m_transactions, boxes)),
      m_cyclic(std::make_unique<CyclicRun>(*m_window, *m_measurement, boxes)),
      m_parameters(std::make_unique<ParametersPanel>(*m_window, *m_transactions, boxes)),
      m_address(std::make_unique<AddressPanel>(*m_window, *m_transactions, boxes)),
      m_deviceInfo(std::make_unique<DeviceInfoPanel>(*m_window, *m_transactions, boxes))
{
    frmMain &w = *m_window;
    Transactions &transactions = *m_transactions;
    // One decoder for each kind of exchange, so that a reply reaches the panel concerned with it.
    transactions.setDecoder(MeasurementQuery, [this](auto reply) { m_measurement->decode(reply); });
    transactions.setDecoder(ParameterRead, [this](auto reply) { m_parameters->decode(reply); });
    transactions.setDecoder(AddressRequest, [this](auto reply) { m_address->decode(reply); });
    transactions.setDecoder(DeviceInformation, [this](auto reply) { m_deviceInfo->decode(reply); });

    // The window's events and their handlers. The port list's Click is a user's choice of an
    // entry; start-up runs the same handler itself when it selects one.
    QObject::connect(w.Combo1, &QComboBox::activated, &w, [this] { m_link->portSelection(); });
    QObject::connect(w.cmdCom, &QPushButton::clicked, &w, [this] { m_link->saveSettings(); });
    QObject::connect(w.comDoOnce, &QPushButton::clicked, &w, [this] { m_measurement->comDoOnceClick(); });
    QObject::connect(w.cmdOneM, &QPushButton::clicked, &w, [this] { m_cyclic->cmdOneMClick(); });
    QObject::connect(w.cmdStopOnce, &QPushButton::clicked, &w, [this] { m_cyclic->cmdStopOnceClick(); });
    QObject::connect(w.Timer2, &IntervalTimer::Timer, &w, [this] { m_cyclic->tick(); });
    // The row is copied into the handler, because the loop's binding is gone by the time a button
    // is clicked.
    for (const auto &[row, button] : w.cmdREADS.elements())
        QObject::connect(button, &QPushButton::clicked, &w, [this, row = row] { m_parameters->cmdREADSClick(row); });
    for (const auto &[row, button] : w.cmdSet.elements())
        QObject::connect(button, &QPushButton::clicked, &w, [this, row = row] { m_parameters->cmdSetClick(row); });
    QObject::connect(w.cmdReadAdd, &QPushButton::clicked, &w, [this] { m_address->cmdReadAddClick(); });
    QObject::connect(w.cmdChangeID, &QPushButton::clicked, &w, [this] { m_address->cmdChangeIDClick(); });
    QObject::connect(w.Command2, &QPushButton::clicked, &w, [this] { m_deviceInfo->Command2Click(); });
    // The port is not owned here; with the window as context, this connection ends when the window
    // is destroyed.
    QObject::connect(&port, &SerialFacility::OnComm, &w, [this] { m_transactions->onComm(); });
}

Co2Tool::~Co2Tool() = default;

// Called after construction, when the handlers and decoders are already in place for whatever
// start-up sets off.
void Co2Tool::load()
{
    m_link->startup();
}

} // namespace co2
