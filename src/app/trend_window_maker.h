#pragma once
// Makes the trend window when it is first opened. Where the program carries the window itself this
// builds it directly (trend_window_maker.cpp); the Linux program defines its own, which loads the
// window, and QCustomPlot with it, from a module only then.

class QWidget;

namespace co2 {

class ExchangeMonitor;
class MessageBoxes;
class TrendWindow;

// mainWindow: the window whose font and background it takes, and its parent. Nothing (after a
// message) when the window cannot be made.
TrendWindow *makeTrendWindow(ExchangeMonitor &monitor, MessageBoxes &boxes, QWidget &mainWindow);

} // namespace co2
