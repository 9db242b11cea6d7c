#include "app/trend_window_maker.h"
#include "installed_copy.h"
#include "platform/bundled_fonts.h"
#include "platform/message_box.h"

#include <QLibrary>

namespace co2 {

TrendWindow *loadTrendWindow(const QString &moduleFolder, ExchangeMonitor &monitor, MessageBoxes &boxes,
                             QWidget &mainWindow)
{
    // Never unloaded: the window it made lives as long as the program.
    QLibrary module(moduleFolder + QStringLiteral("/co2trend"));
    using Make = TrendWindow *(*)(ExchangeMonitor &, MessageBoxes &, QWidget &);
    const auto make = reinterpret_cast<Make>(module.resolve("co2_make_trend_window"));
    if (!make) {
        boxes.show(QStringLiteral("无法打开趋势窗口：%1").arg(module.errorString()));
        return nullptr;
    }
    return make(monitor, boxes, mainWindow);
}

TrendWindow *makeTrendWindow(ExchangeMonitor &monitor, MessageBoxes &boxes, QWidget &mainWindow)
{
    return loadTrendWindow(runTimeFolder(runningProgramDir(), QStringLiteral(CO2_PACKAGED_LIBDIR)), monitor, boxes,
                           mainWindow);
}

} // namespace co2
