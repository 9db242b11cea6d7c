#pragma once
// The Linux program's trend window: its module (co2trend.so, with QCustomPlot) is loaded when the
// window is first opened. The program exports its own symbols for the module to use.

#include <QString>

class QWidget;

namespace co2 {

class ExchangeMonitor;
class MessageBoxes;
class TrendWindow;

// The window made by the module in moduleFolder; nothing, after a message naming the reason,
// when the module cannot be loaded.
TrendWindow *loadTrendWindow(const QString &moduleFolder, ExchangeMonitor &monitor, MessageBoxes &boxes,
                             QWidget &mainWindow);

} // namespace co2
