#pragma once
// "循环" and "停止" and the ticks of Timer2.

#include "core/line_time.h"

#include <cstdint>
#include <optional>

namespace co2 {

class frmMain;
class MessageBoxes;
class MeasurementHandler;

class CyclicHandler {
public:
    CyclicHandler(frmMain &window, MeasurementHandler &measurement, MessageBoxes &boxes);

    // "停止": also how the sensor finder stops a run before it borrows the port.
    void cmdStopOnceClick();
    // The run going now on a line at baud, with the reply each tick asks for; nothing while none
    // runs or its ticks' query is refused.
    std::optional<CyclicPace> pace(std::int32_t baud) const;

private:
    void cmdOneMClick();
    void tick();

    frmMain &m_window;
    MeasurementHandler &m_measurement;
    MessageBoxes &m_boxes;
};

} // namespace co2
