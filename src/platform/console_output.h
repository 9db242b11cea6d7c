#pragma once
// Text for the terminal the program was started from (--help, --version, command-line errors).

#include <QString>

namespace co2 {

// Writes text to standard output, or to standard error when toError is set. A Windows window
// program has no console of its own: unless its output is redirected, the text goes to the
// console of the command prompt that started it, if there is one.
void writeToConsole(const QString &text, bool toError);

} // namespace co2
