// The trend window as a module of the Linux program, loaded when the window is first opened (see
// trend_window_maker.h), so that start-up neither loads nor relocates QCustomPlot.

#include "app/trend_window.h"

extern "C" Q_DECL_EXPORT co2::TrendWindow *co2_make_trend_window(co2::ExchangeMonitor &monitor,
                                                                 co2::MessageBoxes &boxes, QWidget &mainWindow)
{
    return new co2::TrendWindow(monitor, boxes, mainWindow, &mainWindow);
}
