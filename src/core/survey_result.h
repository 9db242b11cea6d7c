#pragma once
// The bus survey's results: the state of each address from its probes (each judged as an
// exchange), the row it shows, and the hints that a pattern over the rows gives.

#include "core/device_info.h"
#include "core/exchange_observer.h"
#include "core/survey_plan.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace co2 {

enum class AddressState {
    normal, // every probe a valid reply
    exceptionReplies, // no valid reply; the answers exception replies
    badCrc, // no valid reply; broken replies (a bad CRC mostly): a device is there, the link fails
    intermittent, // some valid replies, the rest broken or lost
    silent, // nothing came
};

// "正常", "异常应答", "校验错误", "时好时坏", "无应答".
std::string_view addressStateText(AddressState state);

AddressState addressState(std::span<const Exchange> probes);
// Those that answered, but not always validly.
bool needsSecondPass(AddressState state);

struct SurveyRow {
    std::uint8_t address = 0;
    AddressState state = AddressState::silent; // from the first pass
    std::optional<int> reading; // ppm, from the last valid measurement reply
    std::optional<DeviceTextBytes> deviceText; // from the last valid device text reply
    std::string label; // the technician's name for the place (room, location); empty when none
    std::optional<std::chrono::microseconds> medianResponse, worstResponse; // over the well-formed replies
    // Of the second pass when there was one, else of the first: probes, and those that brought no
    // well-formed reply (valid or exception).
    int probes = 0;
    int failedProbes = 0;

    double errorRate() const { return probes == 0 ? 0.0 : static_cast<double>(failedProbes) / probes; }
};

// secondPass empty when the address had none. Median: the lower of the two middle ones.
SurveyRow surveyRow(std::uint8_t address, std::span<const Exchange> firstPass, std::span<const Exchange> secondPass);

enum class SurveyHintKind {
    linkSettings, // every responder with broken replies
    oneDropFlaky, // a single address intermittent
    slowResponders, // replies that only the second pass's longer time out caught
};

struct SurveyHint {
    SurveyHintKind kind;
    std::vector<std::uint8_t> addresses; // those the hint is about
};

// firstPassTimeoutMs: a reply slower than that came only within the second pass's time out.
std::vector<SurveyHint> surveyHints(std::span<const SurveyRow> rows, int firstPassTimeoutMs);
std::string hintText(const SurveyHint &hint);

} // namespace co2
