/*
 * Turns the argument list into options to run with, or into a text and an exit status to end with.
 * When the first argument names a command, a parser made for that command alone reads the rest;
 * otherwise the window's parser reads everything, Qt's own options included. Both paths return at
 * the first problem found, and both answer help before checking what is required. Two tables drive
 * the work: one ties each window option to the field it fills, the other lists the options of each
 * command.
 */
#include "app/command_line.h"

#include "core/address_plan.h"
#include "core/sensor_search.h"
#include "core/survey_plan.h"
#include "core/texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <vector>

namespace co2 {
namespace {

// The usage error status promised by the help text in commandList.
constexpr int kBadUsage = 2;

// An option and how its value lands in CommandLineOptions: storeFlag<&CommandLineOptions::x>
// for a bool that tells whether it was given, storeValue<&CommandLineOptions::y> for a QString.
using StoreOption = void (*)(CommandLineOptions &, const QCommandLineParser &, const QCommandLineOption &);
// Pairing the option with its store function lets one loop add the options and another read them,
// so a new window option needs only a new table line.
struct OptionEntry {
    QCommandLineOption option;
    StoreOption store;
};

// The field is a template argument, so each instance is a plain function that fits the StoreOption
// pointer without capturing anything.
template<bool CommandLineOptions::*field>
void storeFlag(CommandLineOptions &options, const QCommandLineParser &parser, const QCommandLineOption &option)
{
    options.*field = parser.isSet(option);
}

// An option that was not given stores an empty string, as it has no default value here.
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
    // The split into two lists matters: the names in the first list take a value. Without that,
    // "offscreen" in "-platform offscreen" would be left as a positional argument and refused.
    QList<QCommandLineOption> options;
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
                             "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet",
                             "display", "name", "visual", "qmljsdebugger"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : {"reverse", "testability", "widgetcount", "qdevel", "qdebug", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    // Accepted but left out of the help text, which shows the tool's own options.
    for (QCommandLineOption &option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

// The commands that run without a window, each with the options it takes.
struct CommandEntry {
    const char *name;
    const char *summary;
    // Each name must have its own branch in commandOption; one without would silently get the help
    // and value of default-address. The list also decides what the command can be given, since
    // other names count as absent.
    std::vector<const char *> options;
    // Null means the command refuses positional arguments; otherwise it takes one or two snapshot
    // files.
    const char *arguments = nullptr; // positional arguments, for the help
};

// The table is static, so the entry pointers that commandNamed hands out stay valid after it
// returns.
const std::vector<CommandEntry> &commandTable()
{
    static const std::vector<CommandEntry> table{
        {"read",
         "Reads the CO2 concentration of each address once.",
         {"port", "rate", "address", "json", "csv", "log"}},
        {"survey",
         "Surveys the bus: each address of a range probed, its state, reading and response times.",
         {"port", "rate", "first", "last", "probes", "json", "csv"}},
        {"snapshot",
         "Reads the device text and the three calibration parameters of each address into a JSON file.",
         {"port", "rate", "address", "out", "site", "json", "log"}},
        {"compare",
         "Compares two snapshots, or a snapshot with the sensors now (with --port), field by field.",
         {"port", "rate", "json", "csv", "log"},
         "SNAPSHOT [SNAPSHOT]"},
        {"apply",
         "Writes parameters of a snapshot to each address, each read back; asks first unless --yes.",
         {"port", "rate", "address", "from", "from-address", "parameters", "yes", "json", "csv", "log"}},
        {"address",
         "The addressing line: each new sensor, connected alone, gets the plan's next address, read back.",
         {"port", "rate", "plan", "start", "count", "record", "default-address", "json", "csv", "log"}},
    };
    return table;
}

// Matches the whole name, case included; null tells the caller that the argument is no command and
// the window's parser should read it.
const CommandEntry *commandNamed(const QString &name)
{
    const auto &table = commandTable();
    const auto found = std::ranges::find_if(table,
                                            [&](const CommandEntry &e) { return name == QLatin1String(e.name); });
    return found == table.end() ? nullptr : &*found;
}

// Shared by all commands, so an option such as --port has the same help and value name wherever it
// is listed.
QCommandLineOption commandOption(const char *name)
{
    // Naming a value makes the parser demand one; flag() leaves it out, so the option is only
    // given or not.
    const auto with = [&](const char *help, const char *value) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(value));
    };
    const auto flag = [&](const char *help) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help));
    };
    const std::string key = name;
    if (key == "port")
        return with("The port: COMn (ports/COMn of the settings folder, or the system's own) or a device.", "PORT");
    if (key == "rate")
        return with("The baud rate (default 19200).", "BAUD");
    if (key == "address")
        return with("The addresses, e.g. 1,4,7-9 (1 to 247; read: default 1).", "LIST");
    if (key == "json")
        return flag("Prints the results as JSON.");
    if (key == "csv")
        return flag("Prints the results as CSV.");
    if (key == "log")
        return with("Logs every exchange to FILE as CSV (the session log).", "FILE");
    if (key == "first")
        return with("The first address of the survey (default 1).", "ADDRESS");
    if (key == "last")
        return with("The last address of the survey (default 247).", "ADDRESS");
    if (key == "probes")
        return with("Probes per address (default 3).", "N");
    if (key == "out")
        return with("The snapshot's file (JSON).", "FILE");
    if (key == "site")
        return with("The site the snapshot names.", "TEXT");
    if (key == "from")
        return with("The snapshot whose parameters are written.", "FILE");
    if (key == "from-address")
        return with("The sensor of the snapshot to take them from (when it holds more than one).", "ADDRESS");
    if (key == "parameters")
        return with("The parameters to write: scaling, zero, minimum (default all three).", "LIST");
    if (key == "yes")
        return flag("Writes without asking first (the values and addresses are still printed).");
    if (key == "plan")
        return with("The plan: a CSV of target address and label.", "FILE");
    if (key == "start")
        return with("The plan: addresses counting up from this one.", "ADDRESS");
    if (key == "count")
        return with("With --start: how many sensors (default 1).", "N");
    if (key == "record")
        return with("The plan's log (CSV): one row per sensor; targets it holds as done are skipped.", "FILE");
    // Reached by any name without a branch above, so a new option needs its branch before this
    // line.
    return with("The address a new sensor has (default 1).", "ADDRESS"); // default-address
}

QString commandList()
{
    QString list = QStringLiteral("\n\nCommands (co2tool COMMAND --help for each one's options), without a window:\n");
    // Names are padded to 9 columns to align the summaries; the longest, "snapshot", has 8
    // letters. A longer name than 9 would push its summary out of line.
    for (const CommandEntry &entry : commandTable())
        list += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(entry.name).leftJustified(9), QString::fromLatin1(entry.summary));
    list += QStringLiteral("Exit status: 0 done, 1 a device or the line failed (no reply, an exception reply, a "
                           "read-back that does not match), 2 a usage error.");
    return list;
}

QString description(const QString &settingsFolder)
{
    return QString::fromUtf8(text::kApplicationTitle)
        + QStringLiteral(": a service tool for infrared CO2 sensors (MODBUS RTU).\n"
                         "Settings (comm.set and the ports/ links) are kept in %1")
              .arg(QDir::toNativeSeparators(settingsFolder))
        + commandList();
}

// The missing options tell the caller to print the text and end with the status. applicationName
// must be set beforehand for the message to name the program.
CommandLine failure(const QString &error)
{
    const QString program = QCoreApplication::applicationName();
    return {std::nullopt, QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, error), kBadUsage};
}

// Both bounds are included, and the whole text must be a number: with 1 to 247, "247" is accepted
// while "248", "12x" and an empty text give nullopt.
std::optional<int> numberIn(const QString &text, int first, int last)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= first && value <= last ? std::optional<int>(value) : std::nullopt;
}

// Parses and checks one command's arguments. Needs at least two arguments, the program and the
// command's name, which parseCommandLine has checked. The checks run from general to particular,
// so with several mistakes only the first is reported.
CommandLine commandLineOf(const CommandEntry &entry, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(entry.summary));
    const QCommandLineOption help = parser.addHelpOption();
    // Only this command's options are added, so an option of another command, or one of Qt's own,
    // is an unknown option here.
    for (const char *name : entry.options)
        parser.addOption(commandOption(name));
    if (entry.arguments)
        parser.addPositionalArgument(QString::fromLatin1(entry.arguments), QStringLiteral("The snapshots (JSON)."));
    QStringList rest = arguments;
    // The program's name stays at index 0, where the parser skips it. The command's name left in
    // place would be counted as a positional argument, hence as a snapshot file.
    rest.removeAt(1); // the command's name
    // parse() reports an error through its result, whereas process() would print it and end the
    // program itself.
    if (!parser.parse(rest))
        return failure(parser.errorText());
    // Comes before the checks for required options, so "read --help" works without --port. The
    // usage line shows only the program's name, so the command is put in front of "[options]"
    // there.
    if (parser.isSet(help))
        return {std::nullopt,
                parser.helpText().replace(QStringLiteral("[options]"),
                                          QLatin1String(entry.name) + QStringLiteral(" [options]")),
                0};
    // The command's list is searched first because asking the parser about an option it was not
    // given prints a warning. The checks below can thus ask about any option, whatever the
    // command. The string_view makes the search compare text instead of pointers.
    const auto given = [&](const char *name) {
        return std::ranges::find(entry.options, std::string_view(name)) != entry.options.end()
            && parser.isSet(QString::fromLatin1(name));
    };
    // An option left out and one given an empty value both come back empty, so the isEmpty()
    // checks below refuse both.
    const auto value = [&](const char *name) {
        return given(name) ? parser.value(QString::fromLatin1(name)) : QString();
    };

    ToolCommand command;
    command.name = QString::fromLatin1(entry.name);
    command.files = parser.positionalArguments();
    // With a snapshot argument, zero files or more than two are refused; without one, any file is.
    // For three files the message names the third, for "read x" it names x.
    if (entry.arguments ? command.files.isEmpty() || command.files.size() > 2 : !command.files.isEmpty())
        return failure(command.files.isEmpty() ? QStringLiteral("%1 needs a snapshot.").arg(command.name)
                                               : QStringLiteral("Unexpected argument '%1'.").arg(command.files.back()));
    // compare reads the sensors only for a single snapshot; every other command needs its port.
    const bool needsPort = command.name != QLatin1String("compare") || command.files.size() == 1;
    command.port = value("port");
    if (needsPort && command.port.isEmpty())
        return failure(QStringLiteral("%1 needs --port COMn or a device.").arg(command.name));
    if (given("rate")) {
        const std::vector<std::int32_t> rates = searchRates(true);
        // Text that is not a number becomes 0 and goes through the same lookup as a number.
        // Without --rate the command keeps its default baud.
        const int rate = value("rate").toInt();
        if (std::ranges::find(rates, rate) == rates.end())
            return failure(QStringLiteral("Unknown baud rate '%1'.").arg(value("rate")));
        command.baud = rate;
    }
    if (given("address")) {
        const auto addresses = parseAddressList(value("address").toStdString(), kFirstSurveyAddress,
                                                kLastSurveyAddress);
        if (!addresses)
            return failure(
                QStringLiteral("Bad address list '%1' (addresses 1 to 247, e.g. 1,4,7-9).").arg(value("address")));
        command.addresses = *addresses;
    } else if (command.name == QLatin1String("read")) {
        // Reading one address is harmless to assume, so read falls back to address 1, while
        // snapshot and apply must be told which sensors are meant.
        command.addresses = {1};
    } else if (command.name == QLatin1String("snapshot") || command.name == QLatin1String("apply")) {
        return failure(QStringLiteral("%1 needs --address.").arg(command.name));
    }
    if (given("json") && given("csv"))
        return failure(QStringLiteral("Either --json or --csv."));
    // The check above has excluded both at once, so the order of the two tests does not matter.
    command.format = given("json") ? OutputFormat::json : given("csv") ? OutputFormat::csv : OutputFormat::text;
    command.logFile = value("log");
    // The parser takes whatever follows --log as its value: "--log --json" would log to a file
    // called --json and leave the JSON output off. A file whose name does begin with a dash can be
    // written as ./-name.
    if (command.logFile.startsWith(QLatin1Char('-')))
        return failure(QString::fromUtf8(text::kLogOptionForFile).arg(command.logFile));
    // These are copied for every command; value() leaves empty the ones the command does not take,
    // and the checks below look only at what each command requires.
    command.output = value("out");
    command.site = value("site");
    command.source = value("from");
    command.confirmed = given("yes");
    command.plan = value("plan");
    command.record = value("record");
    if (command.name == QLatin1String("snapshot") && command.output.isEmpty())
        return failure(QStringLiteral("snapshot needs --out FILE."));
    if (command.name == QLatin1String("apply") && command.source.isEmpty())
        return failure(QStringLiteral("apply needs --from SNAPSHOT."));
    // Exactly one of --plan and --start must be given. With neither, both sides of == are true;
    // with both, both sides are false; either way they are equal and the command is refused.
    if (command.name == QLatin1String("address")
        && (command.record.isEmpty() || command.plan.isEmpty() == !given("start")))
        return failure(QStringLiteral("address needs --record FILE and either --plan FILE or --start ADDRESS."));
    if (given("parameters")) {
        static const QStringList names{QStringLiteral("scaling"), QStringLiteral("zero"), QStringLiteral("minimum")};
        // Rows are indexes into names, kept in the order typed and without repeats: "zero,
        // scaling, zero" adds 1, then 0. Spaces around a name are dropped, but an empty item, as
        // after a trailing comma, is refused as unknown.
        for (const QString &name : value("parameters").split(QLatin1Char(','))) {
            const auto row = names.indexOf(name.trimmed());
            if (row < 0)
                return failure(QStringLiteral("Unknown parameter '%1' (scaling, zero, minimum).").arg(name));
            if (std::ranges::find(command.parameterRows, int(row)) == command.parameterRows.end())
                command.parameterRows.push_back(int(row));
        }
    } else {
        // Also reached by commands that have no --parameters option.
        command.parameterRows = {0, 1, 2};
    }
    // The numbers, each checked against its range.
    struct Bounded {
        const char *name;
        int *field;
        int first, last;
    };
    // Read into a local first, as the command's field is a std::uint8_t and the table holds int
    // pointers. -1 lies outside 1 to 247 and so means not given.
    int sourceAddress = -1;
    // The table points into command and must be used up before command is moved away at the end.
    for (const Bounded &number :
         {Bounded{"from-address", &sourceAddress, 1, 247}, Bounded{"start", &command.start, 1, 249},
          Bounded{"count", &command.count, 1, 249}, Bounded{"default-address", &command.defaultAddress, 1, 247},
          Bounded{"first", &command.firstAddress, 1, 247}, Bounded{"last", &command.lastAddress, 1, 247},
          Bounded{"probes", &command.probes, 1, 100}}) {
        // Skipping leaves the command's own default in the field; nothing is reset to zero.
        if (!given(number.name))
            continue;
        const auto read = numberIn(value(number.name), number.first, number.last);
        if (!read)
            return failure(QStringLiteral("--%1 takes a number from %2 to %3.")
                               .arg(QLatin1String(number.name))
                               .arg(number.first)
                               .arg(number.last));
        *number.field = *read;
    }
    if (sourceAddress > 0)
        command.sourceAddress = static_cast<std::uint8_t>(sourceAddress);
    // Compares the final values, so a single given bound is checked against the other's default.
    // Equal bounds pass and survey one address.
    if (command.firstAddress > command.lastAddress)
        return failure(QStringLiteral("--first is above --last."));
    CommandLineOptions options;
    // Must precede the move below, which may leave command.logFile empty. The log file ends up
    // both in the options and in the command.
    options.logFile = command.logFile;
    options.command = std::move(command);
    return {options, QString(), 0};
}

} // namespace

// Reads the whole command line without printing or exiting, leaving both to the caller.
// settingsFolder appears only in the help text.
CommandLine parseCommandLine(const QStringList &arguments, const QString &settingsFolder)
{
    // A command counts only as the first argument: in "--log x.csv read" the window's parser sees
    // read as a stray argument and refuses it.
    if (arguments.size() > 1)
        if (const CommandEntry *entry = commandNamed(arguments.at(1)))
            return commandLineOf(*entry, arguments);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // -platform, as Qt spells it
    parser.setApplicationDescription(description(settingsFolder));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const std::vector<OptionEntry> table = optionTable();
    for (const OptionEntry &entry : table)
        parser.addOption(entry.option);
    // Known here so that they parse; their values are not stored, since optionTable has no entry
    // for them.
    parser.addOptions(qtOptions());

    if (!parser.parse(arguments))
        return failure(parser.errorText());
    // addHelpOption also defines --help-all, which is not covered by the returned option and has
    // to be asked for by name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return {std::nullopt, parser.helpText(), 0};
    if (parser.isSet(version)) {
        return {std::nullopt,
                QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                    + QLatin1Char('\n'),
                0};
    }
    // The window takes no files, so a mistyped command such as "raed" ends here instead of opening
    // it.
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));

    CommandLineOptions options;
    // Runs after a successful parse, since the store functions read the parser's results.
    for (const OptionEntry &entry : table)
        entry.store(options, parser, entry.option);
    // "--log --ports" is a forgotten file name rather than a file called --ports.
    if (options.logFile.startsWith(QLatin1Char('-')))
        return failure(QString::fromUtf8(text::kLogOptionForFile).arg(options.logFile));
    return {options, QString(), 0};
}

// Tells from the arguments alone whether a window is needed. The empty folder is harmless because
// any text from this parse is thrown away.
bool startsWindow(const QStringList &arguments)
{
    const CommandLine line = parseCommandLine(arguments, QString());
    // Errors, help and version carry no options and so need no window; neither does --ports or a
    // command. --log by itself still opens one.
    return line.options && !line.options->ports && !line.options->command;
}

} // namespace co2
