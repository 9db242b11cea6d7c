#pragma once
// The operating system's errors as the tool shows them: its own words for the common ones, the
// system's text after them. Inline: the trend module, which links no platform library, shows them
// too.

#include "core/system_error.h"

#include <QFileDevice>
#include <QString>

#include <algorithm>

namespace co2 {

// The error errno names (after a failed system call).
inline QString systemErrorText(int errorNumber)
{
    return QString::fromStdString(systemErrorText(errorNumber, qt_error_string(errorNumber).toStdString()));
}

// The error of a file's last failed operation. Qt keeps only the system's text of it: the error is
// the one whose text that is.
inline QString fileErrorText(const QFileDevice &file)
{
    const QString shown = file.errorString();
    const std::span<const int> numbers = explainedErrorNumbers();
    const auto found = std::find_if(numbers.begin(), numbers.end(),
                                    [&](int number) { return qt_error_string(number) == shown; });
    return found == numbers.end() ? shown : systemErrorText(*found);
}

} // namespace co2
