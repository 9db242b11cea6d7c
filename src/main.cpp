#include "app/co2_tool.h"
#include "app/command_line.h"
#include "app/console_commands.h"
#include "app/link/shared_line.h"
#include "app/tools/exchange_tools.h"
#include "app/tools/port_tools.h"
#include "app/tools/session_log.h"
#include "app/window/frm_main.h"
#include "bus/bus_tools.h"
#include "calibration/calibration_tool.h"
#include "platform/bundled_fonts.h"
#include "platform/console_output.h"
#include "platform/message_box.h"
#include "platform/qt_translations.h"
#include "platform/serial_facility.h"
#include "platform/settings_folder.h"
#include "platform/stop_signals.h"
#include "platform/style_images.h"
#include "trend/installed_copy.h"

#include <QApplication>

#include <memory>

// The Windows program carries the trend window; the Linux one loads it, and QCustomPlot with it,
// from its module when it is first opened.
#ifdef Q_OS_WIN
#include "trend/trend_window_maker.h"
constexpr auto kMakeTrendWindow = &co2::makeTrendWindow;
#else
#include "trend/trend_window_loader.h"
constexpr auto kMakeTrendWindow = &co2::loadTrendWindowOfThisCopy;
#endif

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    co2::keepRunningOnBrokenPipes();
    // The whole command line is read first: an answer on the console (the help, the version, the
    // port map, a usage error) starts no window system, so it works without a display.
    const bool window = co2::startsWindow(argumentsOf(argc, argv));
    // Fonts are found before the first control asks for one; an installed copy keeps its own
    // with its data, any other copy beside the program.
    if (window)
        co2::useBundledFonts(co2::runTimeFolder(co2::runningProgramDir(), QStringLiteral(CO2_PACKAGED_DATADIR)));
    const std::unique_ptr<QCoreApplication> app = window ? std::make_unique<QApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("co2tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CO2TOOL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("co2tool"));
    if (window) {
        co2::readStyleImages();
        co2::installQtTranslations();
    }

    // comm.set and the ports/ links: beside the program, or per user for an installed copy.
    const co2::SettingsFolder settings = co2::chooseSettingsFolder(QCoreApplication::applicationDirPath(),
                                                                   QStringLiteral(CO2_PACKAGED_BINDIR));
    if (!settings.notice.isEmpty())
        co2::writeToConsole(settings.notice + QLatin1Char('\n'), true);
    const co2::CommandLine commandLine = co2::parseCommandLine(QCoreApplication::arguments(), settings.path);
    if (!commandLine.options) {
        co2::writeToConsole(commandLine.message, commandLine.exitCode != 0);
        return commandLine.exitCode;
    }
    if (commandLine.options->ports)
        return co2::printPortMap(settings.path);
    if (commandLine.options->command)
        return co2::runToolCommand(*commandLine.options->command, settings.path);
    // From here on, so that a stop signal while the tool starts also ends it through the event loop
    // (the port closed, the session log synced and its lock let go of).
    co2::quitOnStopSignals(*app);

    const auto port = co2::createSerialFacility(settings.path);
    co2::ModalMessageBoxes boxes;
    co2::Co2Tool tool(*port, boxes, settings.path, kMakeTrendWindow);
    boxes.setParent(&tool.window());
    co2::BusTools busTools(tool, tool.sharedLine(), boxes, kMakeTrendWindow, settings.path);
    const co2::CalibrationTool calibration(tool);
    tool.load();
    // The session log from the start, after comm.set is read: its context row names the settings.
    if (!commandLine.options->logFile.isEmpty())
        tool.exchangeTools().sessionLog().start(commandLine.options->logFile);
    tool.window().show();
    return app->exec();
}
