#pragma once
// "循环" and "停止" and the ticks of Timer2.

namespace co2 {

class frmMain;
class MessageBoxes;
class MeasurementHandler;

class CyclicHandler {
public:
    CyclicHandler(frmMain &window, MeasurementHandler &measurement, MessageBoxes &boxes);

    // "停止": also how the sensor finder stops a run before it borrows the port.
    void cmdStopOnceClick();

private:
    void cmdOneMClick();
    void tick();

    frmMain &m_window;
    MeasurementHandler &m_measurement;
    MessageBoxes &m_boxes;
};

} // namespace co2
