/*
 * Adds the calibration entry to the tools menu and keeps at most one dialog open, on the line
 * shared with the main window.
 */
#include "calibration/calibration_tool.h"

#include "app/co2_tool.h"
#include "app/link/shared_line.h"
#include "app/tools/tools_menu.h"
#include "app/window/frm_main.h"
#include "calibration/calibration_dialog.h"
#include "core/convert.h"
#include "core/texts.h"

#include <QLineEdit>

namespace co2 {

CalibrationTool::CalibrationTool(Co2Tool &tool) : m_tool(tool)
{
    tool.toolsMenu().addTool(QString::fromUtf8(text::kCalibrationEntry), QKeySequence(Qt::CTRL | Qt::Key_K),
                             [this] { open(); });
}

CalibrationTool::~CalibrationTool()
{
    // The pointer is null once a closed dialog has deleted itself, and deleting null does nothing.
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
    // Text that is not a number gives address 1; a fraction is cut off.
    const int address = static_cast<int>(
        integerPart(readNumber(window.txtStationID->text().toStdString()).value_or(1.0)));
    m_dialog = new CalibrationDialog(&window, m_tool.sharedLine(), address);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->show();
}

} // namespace co2
