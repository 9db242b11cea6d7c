#pragma once
// The addressing line's files: its plan (a CSV of target address and label) and its log, one row
// appended for each sensor as it is done or fails, so that a plan taken up again knows the
// targets already given.

#include "core/address_assignment.h"

#include <QString>

#include <set>
#include <variant>

namespace co2 {

// The plan, or why it cannot be read (the message names the bad line).
std::variant<QString, AddressPlan> loadAddressPlan(const QString &path);
// The targets the log holds as done; none when there is no log yet.
std::set<std::uint8_t> addressesDoneIn(const QString &logPath);
// The row of a finished assignment, with the time now and the device text as the code page shows it.
AddressLogRow addressLogRowOf(const AddressAssignment &assignment);
// Appended and flushed; a new or empty file gets the byte-order mark and the header first.
bool appendAddressLogRow(const QString &path, const AddressLogRow &row);

} // namespace co2
