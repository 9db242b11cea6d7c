#pragma once
// The addressing line's plan: the addresses the new sensors get, one after the other, each with a
// label (where it is mounted); from a start address counting up, or from a CSV of "target
// address, label". And the plan's own log: one CSV row per sensor done or failed, from which a
// plan taken up again knows the targets already given.

#include "core/request.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace co2 {

inline constexpr int kFirstTargetAddress = 1;
inline constexpr int kLastTargetAddress = 249;

struct AddressTarget {
    std::uint8_t address = 0;
    std::string label;
    bool operator==(const AddressTarget &) const = default;
};

using AddressPlan = std::vector<AddressTarget>;

// count addresses from start, up to 249 at most; refused when start is outside 1..249.
std::variant<Refusal, AddressPlan> addressPlanFrom(int start, int count);
// One "target, label" a line (the label may be left out); blank lines are skipped and so is a
// first line that is not a number (a header). Refused with the number of the first bad line: an
// address outside 1..249, or one given twice.
std::variant<Refusal, AddressPlan> parseAddressPlan(std::string_view csv);

enum class AddressOutcome {
    done, // written, read back at the new address, device text read
    refused, // nothing written: no sensor found, or the target answered already
    failed, // written, but the read-back or the device text read failed
};

struct AddressLogRow {
    std::string time; // local, ISO 8601
    AddressTarget target;
    int present = -1; // the address it was found at; -1 when none was found
    std::string deviceText;
    AddressOutcome outcome = AddressOutcome::refused;
    std::string reason; // why it was refused or failed
};

// "1,4,7-9": each address once, in the order given, all within first..last; nothing when any part
// is no address or range.
std::optional<std::vector<std::uint8_t>> parseAddressList(std::string_view text, int first, int last);

std::string addressLogHeader();
// CRLF line ends, fields quoted as the session log quotes them.
std::string addressLogRow(const AddressLogRow &row);
// The targets a log already holds as done (a log of an earlier run of the plan).
std::set<std::uint8_t> addressesDone(std::string_view log);

} // namespace co2
