/*
 * Builds the trend window directly, with the main window passed again as its parent.
 */
#include "app/trend_window_maker.h"

#include "app/trend_window.h"

namespace co2 {

TrendWindow *makeTrendWindow(ExchangeMonitor &monitor, MessageBoxes &boxes, QWidget &mainWindow)
{
    return new TrendWindow(monitor, boxes, mainWindow, &mainWindow);
}

} // namespace co2
