/*
 * Prepares a probe's port for binary input at the given rate, then opens it and reports success.
 */
#include "app/tools/probe_line.h"

#include "core/line_settings.h"

namespace co2 {

bool ProbeLine::openAt(std::int32_t baud)
{
    port->setInputMode(InputMode::Binary);
    port->setInputLen(0);
    port->setRThreshold(1);
    port->setSettings(QString::fromStdString(lineSettingsFor(baud)));
    return port->setPortOpen(true);
}

} // namespace co2
