#pragma once
// "校准…" (Ctrl+K) in the tools menu: opens the calibration window on a line of its own. While it
// is open the main window's port is lent to it, as to the bus survey: a cyclic run is stopped, the
// port closed, and given back as it was when the window closes.

#include <QObject>
#include <QPointer>

#include <memory>

namespace co2 {

class CalibrationDialog;
class Co2Tool;
class OwnLine;

class CalibrationTool : public QObject {
    Q_OBJECT
public:
    explicit CalibrationTool(Co2Tool &tool);
    ~CalibrationTool() override;

    void open();
    CalibrationDialog *dialog() const;

private:
    void giveBack();

    Co2Tool &m_tool;
    QPointer<CalibrationDialog> m_dialog;
    std::unique_ptr<OwnLine> m_line;
    bool m_reopenMainPort = false;
};

} // namespace co2
