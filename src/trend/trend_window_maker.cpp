#include "trend/trend_window_maker.h"

#include "trend/trend_window.h"

namespace co2 {

QWidget *makeTrendWindow(ExchangeMonitor &monitor, MessageBoxes &boxes, QWidget &mainWindow)
{
    return new TrendWindow(monitor, boxes, mainWindow, &mainWindow);
}

} // namespace co2
