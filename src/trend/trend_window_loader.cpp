#include "trend/trend_window_loader.h"

#include "core/texts.h"
#include "platform/bundled_fonts.h"
#include "platform/message_box.h"
#include "trend/installed_copy.h"
#include "trend/trend_window_plugin.h"

#include <QPluginLoader>

namespace co2 {

QWidget *loadTrendWindow(const QString &moduleFolder, ExchangeHistory &history, MessageBoxes &boxes,
                         QWidget &mainWindow)
{
    // Never unloaded: the window it made lives as long as the program.
    const QString file = moduleFolder + QStringLiteral("/co2trend.so");
    QPluginLoader module(file);
    auto *plugin = qobject_cast<TrendWindowPlugin *>(module.instance());
    if (!plugin) {
        // Qt's reason names the file it found, and no file when it found none.
        const QString reason = module.fileName().isEmpty() ? QStringLiteral("%1: %2").arg(file, module.errorString())
                                                           : module.errorString();
        boxes.show(QString::fromUtf8(text::kTrendModuleMissing).arg(reason));
        return nullptr;
    }
    return plugin->makeTrendWindow(history, boxes, mainWindow);
}

QWidget *loadTrendWindowOfThisCopy(ExchangeHistory &history, MessageBoxes &boxes, QWidget &mainWindow)
{
    return loadTrendWindow(runTimeFolder(runningProgramDir(), QStringLiteral(CO2_PACKAGED_LIBDIR)), history, boxes,
                           mainWindow);
}

} // namespace co2
