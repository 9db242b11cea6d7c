#include "app/command_line.h"

#include "core/texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <vector>

namespace co2 {
namespace {

constexpr int kBadUsage = 2;

// An option and how its value lands in CommandLineOptions: storeFlag<&CommandLineOptions::x>
// for a bool that tells whether it was given, storeValue<&CommandLineOptions::y> for a QString.
using StoreOption = void (*)(CommandLineOptions &, const QCommandLineParser &, const QCommandLineOption &);
struct OptionEntry {
    QCommandLineOption option;
    StoreOption store;
};

template<bool CommandLineOptions::*field>
void storeFlag(CommandLineOptions &options, const QCommandLineParser &parser, const QCommandLineOption &option)
{
    options.*field = parser.isSet(option);
}

template<QString CommandLineOptions::*field>
void storeValue(CommandLineOptions &options, const QCommandLineParser &parser, const QCommandLineOption &option)
{
    options.*field = parser.value(option);
}

// One line per option, e.g.
// {{{"name"}, "What it does.", "VALUE"}, storeValue<&CommandLineOptions::field>},
std::vector<OptionEntry> optionTable()
{
    return {
        {{{QStringLiteral("ports")},
          QStringLiteral("Prints the serial devices present, the COMn each one is opened as and the free COMn, "
                         "then ends.")},
         storeFlag<&CommandLineOptions::ports>},
        {{{QStringLiteral("log")},
          QStringLiteral("Logs every exchange to FILE as CSV (the session log)."),
          QStringLiteral("FILE")},
         storeValue<&CommandLineOptions::logFile>},
    };
}

// Qt's own options, which the window's application object takes out of the arguments before the
// tool reads them: known here so that the whole command line can be read before it exists.
QList<QCommandLineOption> qtOptions()
{
    QList<QCommandLineOption> options;
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
                             "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet",
                             "display", "name", "visual", "qmljsdebugger"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : {"reverse", "testability", "widgetcount", "qdevel", "qdebug", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    for (QCommandLineOption &option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

QString description(const QString &settingsFolder)
{
    return QString::fromUtf8(text::kApplicationTitle)
        + QStringLiteral(": a service tool for infrared CO2 sensors (MODBUS RTU).\n"
                         "Settings (comm.set and the ports/ links) are kept in %1")
              .arg(QDir::toNativeSeparators(settingsFolder));
}

CommandLine failure(const QString &error)
{
    const QString program = QCoreApplication::applicationName();
    return {std::nullopt, QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, error), kBadUsage};
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QString &settingsFolder)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // -platform, as Qt spells it
    parser.setApplicationDescription(description(settingsFolder));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const std::vector<OptionEntry> table = optionTable();
    for (const OptionEntry &entry : table)
        parser.addOption(entry.option);
    parser.addOptions(qtOptions());

    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return {std::nullopt, parser.helpText(), 0};
    if (parser.isSet(version)) {
        return {std::nullopt,
                QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                    + QLatin1Char('\n'),
                0};
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));

    CommandLineOptions options;
    for (const OptionEntry &entry : table)
        entry.store(options, parser, entry.option);
    // "--log --ports" is a forgotten file name rather than a file called --ports.
    if (options.logFile.startsWith(QLatin1Char('-')))
        return failure(QString::fromUtf8(text::kLogOptionForFile).arg(options.logFile));
    return {options, QString(), 0};
}

bool startsWindow(const QStringList &arguments)
{
    const CommandLine line = parseCommandLine(arguments, QString());
    return line.options && !line.options->ports;
}

} // namespace co2
