#pragma once
// "校准…" (Ctrl+K) in the tools menu: opens the calibration window on the main window's port,
// shared in turns with the window, which keeps working meanwhile.

#include <QObject>
#include <QPointer>

namespace co2 {

class CalibrationDialog;
class Co2Tool;

class CalibrationTool : public QObject {
    Q_OBJECT
public:
    explicit CalibrationTool(Co2Tool &tool);
    ~CalibrationTool() override;

    void open();
    CalibrationDialog *dialog() const;

private:
    Co2Tool &m_tool;
    QPointer<CalibrationDialog> m_dialog;
};

} // namespace co2
