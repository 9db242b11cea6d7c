#include "calibration/calibration_tool.h"

#include "app/co2_tool.h"
#include "app/link/own_line.h"
#include "app/operations/serial_link.h"
#include "app/tools/tools_menu.h"
#include "app/window/frm_main.h"
#include "calibration/calibration_dialog.h"
#include "core/convert.h"
#include "core/texts.h"
#include "platform/serial_facility.h"

#include <QLineEdit>

namespace co2 {

CalibrationTool::CalibrationTool(Co2Tool &tool) : m_tool(tool)
{
    tool.toolsMenu().addTool(QString::fromUtf8(text::kCalibrationEntry), QKeySequence(Qt::CTRL | Qt::Key_K),
                             [this] { open(); });
}

CalibrationTool::~CalibrationTool()
{
    delete m_dialog;
}

CalibrationDialog *CalibrationTool::dialog() const
{
    return m_dialog;
}

void CalibrationTool::open()
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    frmMain &window = m_tool.window();
    m_tool.stopCyclicRun();
    m_reopenMainPort = m_tool.serialLink().lendPort();
    auto port = createSerialFacility(m_tool.serialLink().programDir());
    port->setCommPort(m_tool.port().CommPort());
    m_line = std::make_unique<OwnLine>(std::move(port));
    m_line->open(window.state.CommRate);
    const int address = static_cast<int>(
        integerPart(readNumber(window.txtStationID->text().toStdString()).value_or(1.0)));
    m_dialog = new CalibrationDialog(&window, *m_line, address);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setModal(true);
    connect(m_dialog, &QObject::destroyed, this, &CalibrationTool::giveBack);
    m_dialog->show();
}

void CalibrationTool::giveBack()
{
    m_line.reset();
    m_tool.serialLink().takeBackPort(m_reopenMainPort);
}

} // namespace co2
