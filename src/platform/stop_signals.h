#pragma once
// Ctrl+C, kill or a closed terminal end the event loop like closing the window, so the serial
// port is closed and its lock file released. Nothing to do where there are no such signals.

class QCoreApplication;

namespace co2 {

void quitOnStopSignals(QCoreApplication &app);

} // namespace co2
