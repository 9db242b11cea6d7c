#pragma once
// Text for the terminal the program was started from (--help, --version, command-line errors).

#include <QString>

#include <optional>

namespace co2 {

// Writes text to standard output, or to standard error when toError is set. A Windows window
// program has no console of its own: unless its output is redirected, the text goes to the
// console of the command prompt that started it, if there is one.
void writeToConsole(const QString &text, bool toError);

// One line typed on (or piped into) standard input, without its line end; nothing at its end. A
// Windows window program reads the console of the command prompt that started it.
std::optional<QString> readConsoleLine();

} // namespace co2
