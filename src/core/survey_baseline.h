#pragma once
// A saved survey as the baseline of the next: its rows, and what a new survey found different.

#include "core/survey_result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace co2 {

struct SurveyBaseline {
    std::int32_t baud = 0;
    std::vector<SurveyRow> rows;
};

enum class DeviceChangeKind { missing, added, changed };

struct DeviceChange {
    std::uint8_t address = 0;
    DeviceChangeKind kind = DeviceChangeKind::changed;
    std::optional<SurveyRow> before, after; // the baseline's row, the new survey's row
    bool stateChanged = false;
    bool textChanged = false;
};

// A device is an address that answered. Missing: a device of the baseline that the new survey
// does not find; added: the reverse; changed: a device in both whose state differs, or whose
// device text differs where both surveys read one. An address a survey has no row for counts as
// silent there. In address order.
std::vector<DeviceChange> compareSurveys(std::span<const SurveyRow> baseline, std::span<const SurveyRow> current);

} // namespace co2
