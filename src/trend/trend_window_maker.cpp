/*
 * Passes mainWindow twice, as the style to copy and as the parent.
 */
#include "trend/trend_window_maker.h"

#include "trend/trend_window.h"

namespace co2 {

QWidget *makeTrendWindow(ExchangeHistory &history, MessageBoxes &boxes, QWidget &mainWindow)
{
    return new TrendWindow(history, boxes, mainWindow, &mainWindow);
}

} // namespace co2
