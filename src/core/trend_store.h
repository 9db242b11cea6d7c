#pragma once
// The measured values over time, bounded however long the run: every sample of the recent span
// at full resolution, older ones reduced to buckets (minimum, maximum and the moments that mean,
// spread and slope need). Buckets that exceed their number are merged in pairs, doubling their
// width, so the store never holds more than Limits allow.
//
// Times are of the monotonic clock, which spaces and orders the samples whatever is done to the
// wall clock; the wall clock only labels them, through the settings of it the store remembers.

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

// Milliseconds since the clock's epoch, as the store keeps times.
template<typename TimePoint>
std::int64_t millisecondsOf(TimePoint time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

struct TrendSample {
    std::int64_t ms; // monotonic clock
    double value;
};

struct TrendBucket {
    std::int64_t firstMs, lastMs; // monotonic clock
    double min, max;
    Moments moments; // t in seconds since the store's origin
};

// From fromMs of the monotonic clock on, the wall clock read offsetMs more.
struct WallClockSetting {
    std::int64_t fromMs, offsetMs;
};

class TrendStore {
public:
    struct Limits {
        std::chrono::milliseconds recentSpan = std::chrono::minutes(60);
        std::size_t maxRecent = 80'000; // 60 minutes at 50 ms, and some room
        std::chrono::milliseconds bucketWidth = std::chrono::seconds(10);
        std::size_t maxBuckets = 8'640; // 24 hours of 10-second buckets before the first merge
        // A wall clock that moved against the monotonic one by more than this is a new setting;
        // less (a drift, the moment between reading the two clocks) labels by the last one.
        std::chrono::milliseconds wallClockTolerance{100};
        std::size_t maxWallClockSettings = 1'024; // beyond them the oldest are let go
    };

    TrendStore() : TrendStore(Limits{}) { }
    explicit TrendStore(Limits limits);

    // ms: the monotonic clock (one before the last is taken as the last); wallMs: the wall clock
    // at that moment, milliseconds since the epoch.
    void add(std::int64_t ms, std::int64_t wallMs, double value);
    void clear();

    const std::deque<TrendSample> &recent() const { return m_recent; }
    const std::deque<TrendBucket> &older() const { return m_older; }
    const std::deque<WallClockSetting> &wallClockSettings() const { return m_wallClock; }
    // The wall clock at monotonic time ms as it was set then (for a time before the oldest setting
    // kept, as set then); nothing while the store is empty.
    std::optional<std::int64_t> wallMs(std::int64_t ms) const;
    // Samples added since the store was made or cleared: the newest `added() - n` are new to a
    // reader that has seen n of them (as long as that many are still recent).
    std::uint64_t added() const { return m_added; }
    // Seconds since the origin, the time axis of the moments.
    double secondsOf(std::int64_t ms) const { return static_cast<double>(ms - m_originMs) / 1000.0; }
    // Upper bound of the bytes the samples and buckets take, whatever the run's length.
    std::size_t memoryBound() const;

private:
    void noteWallClock(std::int64_t ms, std::int64_t wallMs);
    void reduce(const TrendSample &sample);
    void mergeBucketPairs();

    Limits m_limits;
    std::chrono::milliseconds m_width;
    std::deque<TrendSample> m_recent;
    std::deque<TrendBucket> m_older;
    std::deque<WallClockSetting> m_wallClock;
    std::uint64_t m_added = 0;
    std::int64_t m_originMs = 0;
};

} // namespace co2
