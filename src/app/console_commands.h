#pragma once
// The commands of the command line, each run on a port of its own without a window: the results
// on standard output (text, JSON or CSV), progress and questions on standard error.

#include "app/command_line.h"

#include <QString>

namespace co2 {

// Returns the exit status: 0 done, 1 a device or the line failed, 2 a usage error (a file that
// is no snapshot or plan, values the parameters refuse).
int runToolCommand(const ToolCommand &command, const QString &settingsFolder);

} // namespace co2
