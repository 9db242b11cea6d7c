#pragma once
// "循环" and "停止" and the ticks of Timer2.

namespace co2 {

class frmMain;
class MessageBoxes;
class MeasurementPanel;

class CyclicRun {
public:
    CyclicRun(frmMain &window, MeasurementPanel &measurement, MessageBoxes &boxes);
    void cmdOneMClick();
    void cmdStopOnceClick();
    void tick();

private:
    frmMain &m_window;
    MeasurementPanel &m_measurement;
    MessageBoxes &m_boxes;
};

} // namespace co2
