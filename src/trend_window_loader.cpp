/*
 * Loads the trend module at run time, finds its maker function by name and calls it to build the
 * window.
 */
#include "trend_window_loader.h"

#include "core/texts.h"
#include "installed_copy.h"
#include "platform/bundled_fonts.h"
#include "platform/message_box.h"

#include <QLibrary>

namespace co2 {

QWidget *loadTrendWindow(const QString &moduleFolder, ExchangeHistory &history, MessageBoxes &boxes,
                         QWidget &mainWindow)
{
    // Never unloaded: the window it made lives as long as the program.
    QLibrary module(moduleFolder + QStringLiteral("/co2trend"));
    using Make = QWidget *(*)(ExchangeHistory &, MessageBoxes &, QWidget &);
    // Loads the library if needed; null means that either loading or the lookup failed. The cast
    // checks nothing, so the module's function must match Make exactly.
    const auto make = reinterpret_cast<Make>(module.resolve("co2_make_trend_window"));
    if (!make) {
        // errorString() supplies the reason for either failure.
        boxes.show(QString::fromUtf8(text::kTrendModuleMissing).arg(module.errorString()));
        return nullptr;
    }
    return make(history, boxes, mainWindow);
}

QWidget *loadTrendWindowOfThisCopy(ExchangeHistory &history, MessageBoxes &boxes, QWidget &mainWindow)
{
    return loadTrendWindow(runTimeFolder(runningProgramDir(), QStringLiteral(CO2_PACKAGED_LIBDIR)), history, boxes,
                           mainWindow);
}

} // namespace co2
