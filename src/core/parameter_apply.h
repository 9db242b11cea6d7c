#pragma once
// Chosen calibration parameters written to a list of addresses: each value written (function 6,
// as the window's "写入"/"设置") and read back, one result per address and parameter. A value
// counts as applied only when the read-back shows it.

#include "core/parameters.h"
#include "core/sensor_job.h"

#include <string>
#include <variant>
#include <vector>

namespace co2 {

struct ParameterValue {
    int row = 0;
    std::string text; // in the row's form: "1.0000", "4000"
    bool operator==(const ParameterValue &) const = default;
};

enum class ApplyState { readBack, failed };

struct ApplyResult {
    std::uint8_t address = 0;
    ParameterValue value;
    ApplyState state = ApplyState::failed;
    bool written = false; // the write's echo came back valid
    std::string readBack; // what the read showed, when it came
    std::string reason; // why it failed
};

class ParameterApply : public SensorJob {
public:
    // Refused when a value is no value of its row (the window's own check and message).
    static std::variant<Refusal, ParameterApply> plan(std::vector<std::uint8_t> addresses,
                                                      std::vector<ParameterValue> values);

    std::optional<Request> next() override;
    void take(const Exchange &exchange) override;

    const std::vector<ApplyResult> &results() const { return m_results; }
    bool allApplied() const;
    std::size_t requestsDone() const { return m_done; }
    std::size_t requestsTotal() const { return m_addresses.size() * m_values.size() * 2; }

private:
    ParameterApply(std::vector<std::uint8_t> addresses, std::vector<ParameterValue> values);

    std::vector<std::uint8_t> m_addresses;
    std::vector<ParameterValue> m_values;
    std::vector<ApplyResult> m_results;
    std::size_t m_done = 0; // requests, two for each value: the write, then the read
};

} // namespace co2
