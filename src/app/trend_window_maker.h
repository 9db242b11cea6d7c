#pragma once
// Makes the trend window when it is first opened. Where the program carries the window itself this
// builds it directly (trend_window_maker.cpp). The Linux program defines its own
// (src/trend_window_loader.cpp): the window's module, co2trend.so with QCustomPlot, is loaded only
// then, and the program exports its own symbols for the module to use.

#include <QString>

class QWidget;

namespace co2 {

class ExchangeMonitor;
class MessageBoxes;
class TrendWindow;

// mainWindow: the window whose font and background it takes, and its parent. Nothing (after a
// message) when the window cannot be made.
TrendWindow *makeTrendWindow(ExchangeMonitor &monitor, MessageBoxes &boxes, QWidget &mainWindow);

// The Linux program's: the window made by the module in moduleFolder; nothing, after a message
// naming the reason, when the module cannot be loaded.
TrendWindow *loadTrendWindow(const QString &moduleFolder, ExchangeMonitor &monitor, MessageBoxes &boxes,
                             QWidget &mainWindow);

} // namespace co2
