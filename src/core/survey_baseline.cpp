/*
 * Compares two surveys address by address: the addresses of both are merged into one sorted list,
 * each is looked up on both sides, and the pair of findings decides the kind of change. A silent
 * row and an absent row become the same empty result, so the comparison need not tell them apart.
 */
#include "core/survey_baseline.h"

#include <algorithm>

namespace co2 {

namespace {

std::optional<SurveyRow> deviceAt(std::span<const SurveyRow> rows, std::uint8_t address)
{
    // Takes the first row with the address; later duplicates in the same survey are ignored.
    const auto found = std::ranges::find(rows, address, &SurveyRow::address);
    if (found == rows.end() || found->state == AddressState::silent)
        return std::nullopt;
    return *found;
}

} // namespace

std::vector<DeviceChange> compareSurveys(std::span<const SurveyRow> baseline, std::span<const SurveyRow> current)
{
    std::vector<std::uint8_t> addresses;
    for (const auto rows : {baseline, current})
        for (const SurveyRow &row : rows)
            addresses.push_back(row.address);
    // The classic algorithms: clang 14's ranges do not take libstdc++ 12's (the fuzz build).
    std::sort(addresses.begin(), addresses.end());
    // std::unique drops only equal neighbours, so the sort has to come before it.
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());

    std::vector<DeviceChange> changes;
    for (const std::uint8_t address : addresses) {
        DeviceChange change{address, DeviceChangeKind::changed, deviceAt(baseline, address),
                            deviceAt(current, address)};
        if (!change.before && !change.after)
            continue;
        if (!change.after)
            change.kind = DeviceChangeKind::missing;
        else if (!change.before)
            change.kind = DeviceChangeKind::added;
        else {
            change.stateChanged = change.before->state != change.after->state;
            // A text read on one side only is no change, since the other survey may have read
            // something else.
            change.textChanged = change.before->deviceText && change.after->deviceText
                && *change.before->deviceText != *change.after->deviceText;
            if (!change.stateChanged && !change.textChanged)
                continue;
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

} // namespace co2
