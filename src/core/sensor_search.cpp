/*
 * Lays a search out as a numbered list of probes and judges the bytes that come back. A plan
 * stores its rates and address range alone; probe() works out the frame and time out for an index
 * below size() on demand. recogniseReply() needs the same probe again, since its kind and address
 * decide which reply shape is looked for.
 */
#include "core/sensor_search.h"

#include <algorithm>

namespace co2 {

namespace {

constexpr std::uint8_t kAddressReadTarget = 0xFA;
constexpr std::uint8_t kAddressReadFunction = 0x25;
constexpr std::uint8_t kReadRegisters = 0x03;
constexpr std::uint8_t kExceptionFlag = 0x80;

// Length of the reply to the probe that starts at the given bytes, or 0 when they cannot start one.
std::size_t replyLength(const Probe &probe, std::span<const std::uint8_t> at)
{
    // The third byte decides the length of a normal reply, so shorter remainders are not looked
    // at.
    if (at.size() < 3)
        return 0;
    if (probe.kind == ProbeKind::AddressRead)
        return at[1] == kAddressReadFunction && at[2] == 1 ? 6 : 0;
    if (at[0] != probe.address)
        return 0;
    if (at[1] == (kReadRegisters | kExceptionFlag))
        return 5;
    // Address, function, count and two CRC bytes surround the data: a count of 2 gives the 7 bytes
    // of kFinderReplyBytes.
    return at[1] == kReadRegisters ? 5u + at[2] : 0;
}

} // namespace

std::vector<std::int32_t> searchRates(bool includeOtherRates)
{
    std::vector<std::int32_t> rates{4800, 9600, 14400, 19200};
    if (includeOtherRates)
        rates.insert(rates.end(), {1200, 2400, 38400, 57600, 115200});
    return rates;
}

int probeTimeoutMs(std::int32_t baud, int replyBytes)
{
    const std::int64_t characters = 8 + replyBytes + 7; // request, reply, 2 × 3.5 characters of silence
    constexpr std::int64_t bitsPerCharacter = 10; // start, 8 data, stop
    // Rounded up to whole milliseconds: at 9600 baud, 22 characters are 220 bits or 22.9 ms, so
    // 23, and 73 with the margin.
    const std::int64_t lineMs = (characters * bitsPerCharacter * 1000 + baud - 1) / baud;
    return static_cast<int>(lineMs) + kSensorAnswerMarginMs;
}

// A last address below the first becomes first minus one, which makes the address count 0 instead
// of negative and leaves just the address reads.
SearchPlan::SearchPlan(std::vector<std::int32_t> rates, int firstAddress, int lastAddress)
    : m_rates(std::move(rates)), m_firstAddress(firstAddress), m_lastAddress(std::max(lastAddress, firstAddress - 1))
{
}

std::size_t SearchPlan::size() const
{
    return m_rates.size() * (1 + static_cast<std::size_t>(m_lastAddress - m_firstAddress + 1));
}

Probe SearchPlan::probe(std::size_t index) const
{
    Probe probe;
    if (index < m_rates.size()) {
        probe.baud = m_rates[index];
        probe.kind = ProbeKind::AddressRead;
        probe.address = kAddressReadTarget;
        probe.frame = frameWithCrc({kAddressReadTarget, kAddressReadFunction, 0x02, 0x00, 0x00, 0x01});
    } else {
        const auto addresses = static_cast<std::size_t>(m_lastAddress - m_firstAddress + 1);
        const std::size_t query = index - m_rates.size();
        // With 4 rates and addresses 1 to 247, index 251 is query 247: the second rate, address 1.
        probe.baud = m_rates.at(query / addresses);
        probe.kind = ProbeKind::MeasurementQuery;
        probe.address = static_cast<std::uint8_t>(m_firstAddress + static_cast<int>(query % addresses));
        probe.frame = frameWithCrc({probe.address, kReadRegisters, 0x00, 0x00, 0x00, 0x01});
    }
    probe.timeoutMs = probeTimeoutMs(probe.baud);
    return probe;
}

std::int64_t SearchPlan::worstCaseMs() const
{
    std::int64_t perProbeAtEachRate = 0;
    for (const std::int32_t baud : m_rates)
        perProbeAtEachRate += probeTimeoutMs(baud);
    // size() is a multiple of the rate count, so this is exactly the probes per rate; max avoids
    // dividing by zero without rates.
    return perProbeAtEachRate * static_cast<std::int64_t>(size() / std::max<std::size_t>(m_rates.size(), 1));
}

std::optional<SensorFinding> recogniseReply(const Probe &probe, std::span<const std::uint8_t> received)
{
    for (std::size_t start = 0; start < received.size(); ++start) {
        const auto at = received.subspan(start);
        const std::size_t length = replyLength(probe, at);
        if (length == 0 || length > at.size() || !hasValidCrc(at.first(length)))
            continue;
        const bool addressRead = probe.kind == ProbeKind::AddressRead;
        return SensorFinding{probe.baud, addressRead ? at[3] : probe.address};
    }
    return std::nullopt;
}

} // namespace co2
