#pragma once
// The sensor finder's plan: first the address read (which a sensor answers at bus address 250
// whatever its own address) at each baud rate, then, where that went unanswered, the
// measurement query at each address of a range, rate by rate. Every probe waits a fixed time
// for its reply; the finder only reads, it never sends a write.

#include "core/frame.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace co2 {

enum class ProbeKind { AddressRead, MeasurementQuery };

struct Probe {
    std::int32_t baud = 0;
    ProbeKind kind = ProbeKind::AddressRead;
    std::uint8_t address = 0; // the bus address the frame goes to (250 for the address read)
    Frame frame{};
    int timeoutMs = 0;
};

struct SensorFinding {
    std::int32_t baud = 0;
    std::uint8_t address = 0;
    bool operator==(const SensorFinding &) const = default;
};

// The rates of the port list (4800, 9600, 14400, 19200), then, when asked, 1200, 2400, 38400,
// 57600 and 115200.
std::vector<std::int32_t> searchRates(bool includeOtherRates);

// How long a probe at this rate waits: the request (8 bytes), the longest reply it expects
// (7 bytes for the finder's probes), the two 3.5-character silences around the turnaround, and
// kSensorAnswerMarginMs for the sensor's own answer time and the adapter's latency.
constexpr int kSensorAnswerMarginMs = 50;
constexpr int kFinderReplyBytes = 7;
int probeTimeoutMs(std::int32_t baud, int replyBytes = kFinderReplyBytes);

class SearchPlan {
public:
    // Addresses firstAddress..lastAddress (1..247 by default), in that order.
    SearchPlan(std::vector<std::int32_t> rates, int firstAddress = 1, int lastAddress = 247);

    std::size_t size() const;
    Probe probe(std::size_t index) const;
    // Every probe waiting its full time out: the time the search takes when no sensor answers.
    std::int64_t worstCaseMs() const;

private:
    std::vector<std::int32_t> m_rates;
    int m_firstAddress, m_lastAddress;
};

// The sensor's answer to the probe among the received bytes (anything may come before it): a
// reply with the probe's function code, or its exception reply, and a correct CRC. The address
// read gives the address in the reply's byte 3; a measurement query the address it went to.
std::optional<SensorFinding> recogniseReply(const Probe &probe, std::span<const std::uint8_t> received);

} // namespace co2
