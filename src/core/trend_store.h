#pragma once
// The measured values over time, bounded however long the run: every sample of the recent span
// at full resolution, older ones reduced to buckets (minimum, maximum and the moments that mean,
// spread and slope need). Buckets that exceed their number are merged in pairs, doubling their
// width, so the store never holds more than Limits allow.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace co2 {

// Mergeable moments of (t, v) pairs: count, means, sums of squared deviations and the co-moment.
struct Moments {
    std::uint64_t count = 0;
    double meanT = 0, meanV = 0, m2T = 0, m2V = 0, coTV = 0;

    void add(double t, double v);
    void merge(const Moments &other);
    double variance() const; // population variance of v
    // Least-squares slope of v over t; nothing without two distinct times.
    std::optional<double> slope() const;
};

struct TrendSample {
    std::int64_t ms; // wall clock, milliseconds since the epoch
    double value;
};

struct TrendBucket {
    std::int64_t firstMs, lastMs;
    double min, max;
    Moments moments; // t in seconds since the store's origin
};

class TrendStore {
public:
    struct Limits {
        std::chrono::milliseconds recentSpan = std::chrono::minutes(60);
        std::size_t maxRecent = 80'000; // 60 minutes at 50 ms, and some room
        std::chrono::milliseconds bucketWidth = std::chrono::seconds(10);
        std::size_t maxBuckets = 8'640; // 24 hours of 10-second buckets before the first merge
    };

    TrendStore() : TrendStore(Limits{}) {}
    explicit TrendStore(Limits limits);

    // A time before the last one (the wall clock was set back) is taken as the last one.
    void add(std::int64_t ms, double value);
    void clear();

    const std::deque<TrendSample> &recent() const { return m_recent; }
    const std::deque<TrendBucket> &older() const { return m_older; }
    // Samples added since the store was made or cleared: the newest `added() - n` are new to a
    // reader that has seen n of them (as long as that many are still recent).
    std::uint64_t added() const { return m_added; }
    // Seconds since the origin, the time axis of the moments.
    double secondsOf(std::int64_t ms) const { return static_cast<double>(ms - m_originMs) / 1000.0; }
    // Upper bound of the bytes the samples and buckets take, whatever the run's length.
    std::size_t memoryBound() const;

private:
    void reduce(const TrendSample &sample);
    void mergeBucketPairs();

    Limits m_limits;
    std::chrono::milliseconds m_width;
    std::deque<TrendSample> m_recent;
    std::deque<TrendBucket> m_older;
    std::uint64_t m_added = 0;
    std::int64_t m_originMs = 0;
};

} // namespace co2
