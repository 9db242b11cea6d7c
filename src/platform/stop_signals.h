#pragma once
// Ctrl+C, kill or a closed terminal end the event loop like closing the window, so the serial
// port is closed and its lock file released. Nothing to do where there are no such signals.

class QCoreApplication;

namespace co2 {

void quitOnStopSignals(QCoreApplication &app);

// A reader of a pipe the tool writes to (the session log on standard output piped into another
// program) that goes away does not end the tool: the write fails instead (EPIPE), and says so.
void keepRunningOnBrokenPipes();

} // namespace co2
