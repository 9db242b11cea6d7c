#pragma once
// One address of the bus table: the exchanges of its own requests counted by what came back, the
// readings over time, the response times, and how many rounds it has gone without a valid reply.
// A row takes only exchanges whose request went to its address (accepts() says so); a reply that
// came from another address is judged by the line as a mismatch and counted here as what it is.

#include "core/device_info.h"
#include "core/exchange_observer.h"
#include "core/link_quality.h"
#include "core/trend_statistics.h"
#include "core/trend_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace co2 {

// The table's count columns: 正常, 无应答, 校验错误, 异常应答, and every other broken reply.
enum class BusCount { valid, unanswered, badCrc, exception, otherBroken };
inline constexpr int kBusCounts = 5;
BusCount busCountOf(Verdict verdict);

// How a row stands: nothing asked yet, the last exchange valid, the last one not (but a valid
// reply within the silent limit), and no valid reply for at least the limit's rounds.
enum class BusRowStatus { waiting, answering, faltering, silent };

class BusRow {
public:
    explicit BusRow(std::uint8_t address, std::string label = {});

    std::uint8_t address() const { return m_address; }
    const std::string &label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }

    // Whether the exchange's request was addressed to this row.
    bool accepts(const Exchange &exchange) const;
    // A measurement exchange of this row (accepts() true); nowMs and wallMs as the trend store takes
    // them. Returns false, leaving the row as it was, for an exchange of another address.
    bool recordMeasurement(const Exchange &exchange, std::int64_t nowMs, std::int64_t wallMs);
    // The device text request's exchange: kept when valid; counted like the others.
    bool recordDeviceText(const Exchange &exchange);

    std::uint64_t count(BusCount which) const { return m_counts[static_cast<std::size_t>(which)]; }
    std::uint64_t exchanges() const { return m_quality.judged(); }
    std::optional<int> reading() const { return m_reading; }
    std::optional<std::int64_t> lastValidMs() const { return m_lastValidMs; }
    const std::optional<DeviceTextBytes> &deviceText() const { return m_deviceText; }
    // Consecutive measurement rounds since the last valid reading (all of them when there was none).
    int roundsWithoutReading() const { return m_roundsWithoutReading; }
    BusRowStatus status(int silentRounds) const;
    // Broken or unanswered exchanges over all of them; 0 before any.
    double errorRate() const;
    // Over the replies that came complete; nothing before one.
    std::optional<std::chrono::microseconds> responseTime(double fraction) const;

    const TrendStore &trend() const { return m_trend; }
    const LinkQuality &quality() const { return m_quality; }
    // Over the span before nowMs; nothing without a reading in it.
    std::optional<SpanStatistics> statistics(std::int64_t nowMs, std::chrono::milliseconds span) const;
    Stability stability(const StabilityLimits &limits) const;
    void clear();

private:
    void count(const Exchange &exchange);

    std::uint8_t m_address;
    std::string m_label;
    std::array<std::uint64_t, kBusCounts> m_counts{};
    LinkQuality m_quality;
    TrendStore m_trend;
    std::optional<int> m_reading;
    std::optional<std::int64_t> m_lastValidMs;
    std::optional<DeviceTextBytes> m_deviceText;
    int m_roundsWithoutReading = 0;
};

} // namespace co2
