/*
 * Runs a list of values against a list of addresses, one request at a time. plan checks the values
 * before anything is sent; then next gives the request due and take judges its exchange. m_done
 * alone holds the position: an even count means a write, an odd one its read-back, and half of it
 * numbers the address and value pair. next changes nothing, so the following request comes only
 * after take.
 */
#include "core/parameter_apply.h"

#include "core/convert.h"
#include "core/sensor_snapshot.h"
#include "core/texts.h"

#include <algorithm>

namespace co2 {

namespace {

constexpr std::string_view kReadFunction = "3";

// The value's text as a read of its row shows it: what the read-back must match.
std::string registerText(const Request &write, int row)
{
    return parameterText(row, write.bytes[4] * 256 + write.bytes[5]).value_or(std::string());
}

} // namespace

std::variant<Refusal, ParameterApply> ParameterApply::plan(std::vector<std::uint8_t> addresses,
                                                           std::vector<ParameterValue> values)
{
    for (ParameterValue &value : values) {
        // Any address gives the value's check; the first of the list names it in a refusal's place.
        const RequestOrRefusal write = parameterWriteRequest("1", value.row, value.text);
        if (const auto *refusal = std::get_if<Refusal>(&write))
            return Refusal{fillIn(text::kBadApplyValue, {parameterName(value.row), value.text, refusal->message})};
        // The read-back is compared as text, so the value is kept in the form a read shows: "1"
        // for row 0 becomes "1.0000".
        value.text = registerText(std::get<Request>(write), value.row);
    }
    return ParameterApply(std::move(addresses), std::move(values));
}

ParameterApply::ParameterApply(std::vector<std::uint8_t> addresses, std::vector<ParameterValue> values)
    : m_addresses(std::move(addresses)), m_values(std::move(values))
{
}

std::optional<Request> ParameterApply::next()
{
    // This also ends an empty plan before the divisions by m_values.size() below.
    if (m_done == requestsTotal())
        return std::nullopt;
    // With 3 values, m_done 9 gives item 4: the second address and the second value, and the odd
    // count makes it the read.
    const std::size_t item = m_done / 2;
    const std::string station = std::to_string(m_addresses[item / m_values.size()]);
    const ParameterValue &value = m_values[item % m_values.size()];
    const RequestOrRefusal request = m_done % 2 == 0 ? parameterWriteRequest(station, value.row, value.text)
                                                     : parameterReadRequest(station, kReadFunction, value.row);
    return std::get<Request>(request);
}

void ParameterApply::take(const Exchange &exchange)
{
    const std::size_t item = m_done / 2;
    const bool valid = exchange.verdict == Verdict::valid;
    if (m_done % 2 == 0) {
        // The result is added at the write and starts as failed; the read-back finds it again as
        // the last one.
        ApplyResult &result = m_results.emplace_back();
        result.address = m_addresses[item / m_values.size()];
        result.value = m_values[item % m_values.size()];
        result.written = valid;
        if (!valid) {
            result.reason = fillIn(text::kParameterWriteFailed, {exchangeFailure(exchange)});
            ++m_done; // no read-back of a write the sensor did not take
        }
        ++m_done;
        return;
    }
    ++m_done;
    ApplyResult &result = m_results.back();
    if (!valid) {
        result.reason = fillIn(text::kParameterReadBackFailed, {exchangeFailure(exchange)});
        return;
    }
    // A reply too short to decode gives an empty text and ends as a mismatch.
    result.readBack = decodeParameter(exchange.reply, result.value.row).value_or(std::string());
    if (result.readBack == result.value.text)
        result.state = ApplyState::readBack;
    else
        result.reason = fillIn(text::kParameterReadBackMismatch, {result.readBack});
}

bool ParameterApply::allApplied() const
{
    // The size test keeps a run still under way from passing; an empty plan passes.
    return m_results.size() == m_addresses.size() * m_values.size()
        && std::ranges::all_of(m_results, [](const ApplyResult &r) { return r.state == ApplyState::readBack; });
}

} // namespace co2
