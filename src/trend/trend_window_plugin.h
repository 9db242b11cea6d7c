#pragma once
// The trend window as a Qt plugin: the Linux program's module co2trend.so (trend_window_module.cpp)
// implements it, the program's loader (trend_window_loader.h) asks the module for it. The window
// reaches the program only through the virtual functions of what it is handed, so the module
// needs none of the program's symbols.

#include <QtPlugin>

class QWidget;

namespace co2 {

class ExchangeHistory;
class MessageBoxes;

class TrendWindowPlugin {
public:
    virtual ~TrendWindowPlugin() = default;
    // As makeTrendWindow (trend_window_maker.h).
    virtual QWidget *makeTrendWindow(ExchangeHistory &history, MessageBoxes &boxes, QWidget &mainWindow) = 0;
};

} // namespace co2

#define CO2_TREND_WINDOW_PLUGIN_IID "io.github.co2tool.co2tool.TrendWindowPlugin/1.0"
Q_DECLARE_INTERFACE(co2::TrendWindowPlugin, CO2_TREND_WINDOW_PLUGIN_IID)
