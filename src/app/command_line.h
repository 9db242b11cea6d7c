#pragma once
// The command line: --help, --version and the options that add to what the tool does without
// changing what the window does.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace co2 {

enum class OutputFormat { text, json, csv };

// A command run without a window ("co2tool read --port COM4"): its name and the values of its
// options (those it does not take keep their defaults).
struct ToolCommand {
    QString name; // read, survey, snapshot, compare, apply, address
    QString port; // --port COMn or a device
    std::int32_t baud = 19200; // --rate
    std::vector<std::uint8_t> addresses; // --address 1,2,5-9
    OutputFormat format = OutputFormat::text; // --json, --csv
    QString logFile; // --log FILE: the session log
    QStringList files; // compare: the snapshots
    QString output; // snapshot: --out FILE
    QString site; // snapshot: --site
    QString source; // apply: --from SNAPSHOT
    std::optional<std::uint8_t> sourceAddress; // apply: --from-address, the snapshot's sensor
    std::vector<int> parameterRows; // apply: --parameters, all three unless given
    bool confirmed = false; // apply: --yes, no question first
    QString plan; // address: --plan CSV
    int start = 0, count = 1; // address: --start, --count
    QString record; // address: --record, the plan's log
    int defaultAddress = 1; // address: --default-address
    int firstAddress = 1, lastAddress = 247, probes = 3; // survey: --first, --last, --probes
};

// The values of the options in the table of command_line.cpp.
struct CommandLineOptions {
    bool ports = false; // --ports: print the port map instead of starting the window
    QString logFile; // --log FILE: the session log
    std::optional<ToolCommand> command; // a command instead of the window
};

struct CommandLine {
    std::optional<CommandLineOptions> options; // set: start the tool with these
    QString message; // otherwise: the help or version text, or the error
    int exitCode = 0; // 0 after --help or --version, 2 after an error
};

// arguments: the program's arguments, the program itself first (QCoreApplication::arguments()).
// settingsFolder: the folder the help names as the one holding comm.set and ports/.
CommandLine parseCommandLine(const QStringList &arguments, const QString &settingsFolder);

// False when the arguments ask for an answer on the console (--help, --version, --ports, a usage
// error, a command), which needs no window system: the whole command line is read before any application
// object exists, Qt's own options (-platform, -style…) included, so it works without a display.
bool startsWindow(const QStringList &arguments);

} // namespace co2
