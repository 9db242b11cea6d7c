#pragma once
// The trend window built directly, for a program that carries it (the Windows program, the tests,
// the benchmark) and for the Linux program's module (trend_window_module.cpp). It is the maker
// handed to the tool (app/tools/exchange_tools.h).

class QWidget;

namespace co2 {

class ExchangeHistory;
class MessageBoxes;

// mainWindow: the window whose font and background it takes, and its parent.
QWidget *makeTrendWindow(ExchangeHistory &history, MessageBoxes &boxes, QWidget &mainWindow);

} // namespace co2
