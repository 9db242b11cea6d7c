#pragma once
// Link quality over the judged exchanges of requests (unasked bytes are not counted here): how
// many got each verdict, and the response times (request written -> complete reply) as minimum,
// median, 99th percentile and maximum.

#include "core/exchange_observer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace co2 {

struct ResponseTimeSummary {
    std::chrono::microseconds min{}, median{}, p99{}, max{};
};

class LinkQuality {
public:
    void add(const Exchange &exchange);
    void clear();

    std::uint64_t judged() const { return m_judged; }
    std::uint64_t count(Verdict verdict) const
    {
        return verdict == Verdict::unasked ? 0 : m_counts[static_cast<std::size_t>(verdict)];
    }
    std::uint64_t broken() const;
    // Nothing until a response time was measured. Median and p99 are read from bins of
    // kResponseBin up to kResponseRange (a bin's lower edge); beyond that they show the maximum.
    std::optional<ResponseTimeSummary> responseTimes() const;
    // The nearest-rank time at fraction (0..1) by the same bins; zero until one was measured.
    std::chrono::microseconds percentile(double fraction) const;

    static constexpr std::chrono::microseconds kResponseBin{100};
    static constexpr std::chrono::microseconds kResponseRange{2'000'000};

private:
    std::array<std::uint64_t, kVerdictCount> m_counts{};
    std::uint64_t m_judged = 0;
    // Fixed bins keep the memory bounded however long the run; one overflow bin at the end.
    std::vector<std::uint32_t> m_bins;
    std::uint64_t m_timed = 0;
    std::chrono::microseconds m_min{}, m_max{};
};

} // namespace co2
