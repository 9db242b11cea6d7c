#pragma once
// The Linux program's trend window: made by its module, the Qt plugin co2trend.so with QCustomPlot
// (trend_window_plugin.h), loaded only when the window is first opened.

#include <QString>

class QWidget;

namespace co2 {

class ExchangeHistory;
class MessageBoxes;

// The window made by the module in moduleFolder; nothing, after a message naming the reason, when
// the module cannot be loaded.
QWidget *loadTrendWindow(const QString &moduleFolder, ExchangeHistory &history, MessageBoxes &boxes,
                         QWidget &mainWindow);
// The same from where this copy keeps its module: the packaged library folder for an installed
// copy, beside the program otherwise. The program's trend window maker.
QWidget *loadTrendWindowOfThisCopy(ExchangeHistory &history, MessageBoxes &boxes, QWidget &mainWindow);

} // namespace co2
