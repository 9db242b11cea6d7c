#pragma once
// Statistics of the stored values over a span, and whether the reading is stable.

#include "core/trend_store.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace co2 {

struct SpanStatistics {
    std::uint64_t count = 0;
    double min = 0, max = 0, mean = 0;
    double standardDeviation = 0; // population σ
    std::optional<double> slopePerMinute; // least squares, value units per minute
};

// Over every sample and bucket from fromMs on (a bucket counts when it ends at or after fromMs).
// Nothing when there is none.
std::optional<SpanStatistics> spanStatistics(const TrendStore &store, std::int64_t fromMs);

// Stable: the newest samples have stayed within maxSpread (maximum - minimum), and within
// maxStandardDeviation when one is set, for at least minimumTime, and the slope over that stretch
// lies within ±maxSlopePerMinute. Both borders count as within. One verdict for the readings,
// whatever span the statistics are of.
struct StabilityLimits {
    double maxSpread = 20.0; // ppm
    double maxSlopePerMinute = 5.0; // ppm/min
    std::chrono::seconds minimumTime{60};
    std::optional<double> maxStandardDeviation{}; // ppm, population σ of the stretch
};

struct Stability {
    bool stable = false;
    // How long the newest samples have stayed within maxSpread (newest minus oldest of them).
    std::chrono::milliseconds within{0};
    // Of that stretch: maximum - minimum, the least-squares slope (0 for a single sample), the
    // mean and the population σ.
    double spread = 0;
    double slopePerMinute = 0;
    double mean = 0;
    double standardDeviation = 0;
};

// Back from the newest sample through all the store holds: the samples, then the buckets, of which
// the first beyond the spread or the σ ends the stretch as a whole. A gap in the readings (the rule of
// GapFinder at the newest ones) ends it too: a time nothing was read is not a stable one.
Stability stability(const TrendStore &store, const StabilityLimits &limits);

} // namespace co2
