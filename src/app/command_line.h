#pragma once
// The command line: --help, --version and the options that add to what the tool does without
// changing what the window does.

#include <QString>
#include <QStringList>
#include <optional>

namespace co2 {

// The values of the options in the table of command_line.cpp.
struct CommandLineOptions {
    bool ports = false; // --ports: print the port map instead of starting the window
    QString logFile; // --log FILE: the session log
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
// error), which needs no window system: the whole command line is read before any application
// object exists, Qt's own options (-platform, -style…) included, so it works without a display.
bool startsWindow(const QStringList &arguments);

} // namespace co2
