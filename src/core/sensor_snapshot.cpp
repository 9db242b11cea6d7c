/*
 * Reads a device text and then the calibration parameters from each sensor, and compares two sets
 * of such records. The counter m_done drives the reading: divided by kReadsPerSensor it gives the
 * address, its remainder the read, so each request from next() needs exactly one take(). A failed
 * read leaves its field empty and the job goes on.
 */
#include "core/sensor_snapshot.h"

#include "core/texts.h"

#include <algorithm>
#include <map>

namespace co2 {

namespace {

constexpr const char *kParameterNames[kParameterRows] = {text::kScalingRow, text::kZeroRow, text::kMinimumRow};

// The parameter reads ask with function 3, as the window's "读出".
constexpr std::string_view kReadFunction = "3";

void noteFailure(SensorRecord &record, const Exchange &exchange)
{
    if (record.failure.empty())
        record.failure = exchangeFailure(exchange);
}

std::map<std::uint8_t, const SensorRecord *> byAddress(std::span<const SensorRecord> records)
{
    std::map<std::uint8_t, const SensorRecord *> map;
    // emplace leaves an existing key alone, so the first of two records with one address counts.
    // The pointers lead into the caller's span.
    for (const SensorRecord &record : records)
        map.emplace(record.address, &record);
    return map;
}

} // namespace

SnapshotReading::SnapshotReading(std::vector<std::uint8_t> addresses) : m_addresses(std::move(addresses)) { }

std::optional<Request> SnapshotReading::next()
{
    if (m_done == requestsTotal())
        return std::nullopt;
    // With four reads a sensor, m_done 6 is the second address, read 2, which is parameter row 1.
    const std::string station = std::to_string(m_addresses[m_done / kReadsPerSensor]);
    const auto read = static_cast<int>(m_done % kReadsPerSensor);
    const RequestOrRefusal request = read == 0 ? deviceInformationRequest(station)
                                               : parameterReadRequest(station, kReadFunction, read - 1);
    return std::get<Request>(request);
}

void SnapshotReading::take(const Exchange &exchange)
{
    const auto read = static_cast<int>(m_done % kReadsPerSensor);
    // The record is opened even when the device text failed, so that back() below is the right
    // sensor for the parameter reads too.
    if (read == 0)
        m_records.push_back({m_addresses[m_done / kReadsPerSensor], {}, {}, {}});
    SensorRecord &record = m_records.back();
    // Counted before the verdict is looked at: a failed read is not asked again.
    ++m_done;
    if (exchange.verdict != Verdict::valid) {
        noteFailure(record, exchange);
        return;
    }
    if (read == 0)
        record.deviceText = deviceTextBytes(exchange.reply);
    else
        record.parameters[std::size_t(read - 1)] = decodeParameter(exchange.reply, read - 1);
}

std::vector<FieldDifference> compareRecords(std::span<const SensorRecord> before, std::span<const SensorRecord> after)
{
    const auto old = byAddress(before), now = byAddress(after);
    std::vector<std::uint8_t> addresses;
    for (const auto *side : {&old, &now})
        for (const auto &[address, record] : *side)
            addresses.push_back(address);
    // An address in both maps was added twice; unique removes only neighbours, hence the sort.
    std::ranges::sort(addresses);
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());

    std::vector<FieldDifference> differences;
    for (const std::uint8_t address : addresses) {
        const auto a = old.find(address), b = now.find(address);
        if (a == old.end() || b == now.end()) {
            differences.push_back({address, SnapshotField::presence, 0});
            continue;
        }
        // These are optionals: two failed reads compare equal, a failed one differs from one that
        // came. The failure text is not compared.
        if (a->second->deviceText != b->second->deviceText)
            differences.push_back({address, SnapshotField::deviceText, 0});
        for (int row = 0; row < kParameterRows; ++row)
            if (a->second->parameters[std::size_t(row)] != b->second->parameters[std::size_t(row)])
                differences.push_back({address, SnapshotField::parameter, row});
    }
    return differences;
}

std::string_view parameterName(int row)
{
    return row >= 0 && row < kParameterRows ? kParameterNames[row] : std::string_view{};
}

} // namespace co2
