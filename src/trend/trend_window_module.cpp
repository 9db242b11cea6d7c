// The trend window as a module of the Linux program, loaded when the window is first opened (see
// src/trend_window_loader.h), so that start-up neither loads nor relocates QCustomPlot.

#include "trend/trend_window_maker.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT QWidget *co2_make_trend_window(co2::ExchangeHistory &history, co2::MessageBoxes &boxes,
                                                        QWidget &mainWindow)
{
    return co2::makeTrendWindow(history, boxes, mainWindow);
}
