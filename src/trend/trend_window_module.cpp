// The trend window as a module of the Linux program, loaded when the window is first opened (see
// trend_window_loader.h), so that start-up neither loads nor relocates QCustomPlot.

#include "trend/trend_window_maker.h"
#include "trend/trend_window_plugin.h"

#include <QObject>

namespace co2 {

class TrendWindowModule final : public QObject, public TrendWindowPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CO2_TREND_WINDOW_PLUGIN_IID)
    Q_INTERFACES(co2::TrendWindowPlugin)

public:
    QWidget *makeTrendWindow(ExchangeHistory &history, MessageBoxes &boxes, QWidget &mainWindow) override
    {
        return co2::makeTrendWindow(history, boxes, mainWindow);
    }
};

} // namespace co2

#include "trend_window_module.moc"
