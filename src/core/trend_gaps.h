#pragma once
// Where the readings stopped for a while (a stopped run, an unplugged sensor, a changed port): a
// plot breaks its line there rather than draw a ramp across the time nothing was read.

#include "core/trend_store.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace co2 {

// Fed the readings' times in order, it tells which follow a gap: a spacing longer than
// kSpacingFactor times the median of the last kSpacingsKept spacings, and longer than kMinimumGap
// whatever the polling interval. The first spacing is never a gap.
class GapFinder {
public:
    static constexpr int kSpacingFactor = 3;
    static constexpr std::size_t kSpacingsKept = 16;
    static constexpr std::chrono::milliseconds kMinimumGap{2000};

    // True when a gap lies between the last time and ms (a monotonic clock's milliseconds).
    bool next(std::int64_t ms);
    // The longest wait for the next reading that is not a gap yet (kMinimumGap before a spacing).
    std::chrono::milliseconds limit() const;
    // The last time fed; nothing before the first.
    std::optional<std::int64_t> last() const { return m_last; }
    void reset() { *this = {}; }

private:
    std::deque<std::int64_t> m_spacings;
    std::optional<std::int64_t> m_last;
};

// The gap rule at the newest readings: the longest wait after the newest that is not a gap yet.
std::chrono::milliseconds gapLimitAtTheNewest(const std::deque<TrendSample> &samples);

// How long no reading has come by nowMs (monotonic clock), once that is a gap; nothing while the
// readings come or there are none.
std::optional<std::chrono::milliseconds> noReadingFor(const TrendStore &store, std::int64_t nowMs);

} // namespace co2
