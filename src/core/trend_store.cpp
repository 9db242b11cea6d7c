/*
 * Keeps the newest readings as samples and folds those that leave into buckets, whose moments can
 * be joined without the values. Each added reading may push the oldest ones out into the last
 * bucket or a new one, and too many buckets are merged in pairs. Both deques stay in time order,
 * with the buckets before the samples; readers search and walk them on that basis.
 */
#include "core/trend_store.h"

#include <algorithm>
#include <cstdlib>

namespace co2 {

void Moments::add(double t, double v)
{
    Moments one;
    one.count = 1;
    one.meanT = t;
    one.meanV = v;
    merge(one);
}

void Moments::merge(const Moments &other)
{
    if (other.count == 0)
        return;
    if (count == 0) {
        *this = other;
        return;
    }
    // Chan's pairwise update: exact for any split of the data, stable for large t.
    const double n = static_cast<double>(count + other.count);
    // Merging (0 s, 10) with (2 s, 14) gives weight 0.5, m2T 2, m2V 8 and coTV 4, hence a slope of
    // 2 per second and a variance of 4.
    const double weight = static_cast<double>(count) * static_cast<double>(other.count) / n;
    // Both distances are between the old means, so they are taken before the means move.
    const double dT = other.meanT - meanT;
    const double dV = other.meanV - meanV;
    m2T += other.m2T + dT * dT * weight;
    m2V += other.m2V + dV * dV * weight;
    coTV += other.coTV + dT * dV * weight;
    meanT += dT * static_cast<double>(other.count) / n;
    meanV += dV * static_cast<double>(other.count) / n;
    count += other.count;
}

double Moments::variance() const
{
    return count == 0 ? 0.0 : std::max(m2V, 0.0) / static_cast<double>(count);
}

std::optional<double> Moments::slope() const
{
    // With all times equal m2T is 0 and cannot divide.
    if (count < 2 || m2T <= 0)
        return std::nullopt;
    return coTV / m2T;
}

TrendStore::TrendStore(Limits limits) : m_limits(limits), m_width(limits.bucketWidth) { }

void TrendStore::add(std::int64_t ms, std::int64_t wallMs, double value)
{
    // The origin is set only while the store is empty, since moving it later would put the moments
    // of existing buckets on another time axis.
    if (m_recent.empty() && m_older.empty())
        m_originMs = ms;
    else
        ms = std::max(ms, m_recent.empty() ? m_older.back().lastMs : m_recent.back().ms);
    // Takes the time as raised above, which keeps the settings in order for the search in
    // wallMs().
    noteWallClock(ms, wallMs);
    m_recent.push_back({ms, value});
    ++m_added;
    const std::int64_t oldestRecent = ms - m_limits.recentSpan.count();
    // Needs a maxRecent of at least 1 and a span that is not negative: then the reading just added
    // stays, and front() has a sample to look at.
    while (m_recent.front().ms < oldestRecent || m_recent.size() > m_limits.maxRecent) {
        reduce(m_recent.front());
        m_recent.pop_front();
    }
}

void TrendStore::clear()
{
    m_recent.clear();
    m_older.clear();
    m_wallClock.clear();
    m_width = m_limits.bucketWidth;
    m_added = 0;
}

std::optional<std::int64_t> TrendStore::wallMs(std::int64_t ms) const
{
    if (m_wallClock.empty())
        return std::nullopt;
    // Finds the first setting after ms, so the one before it was in force; if there is none
    // before, the oldest kept serves.
    auto setting = std::ranges::upper_bound(m_wallClock, ms, {}, &WallClockSetting::fromMs);
    if (setting != m_wallClock.begin())
        --setting;
    return ms + setting->offsetMs;
}

std::size_t TrendStore::memoryBound() const
{
    return m_limits.maxRecent * sizeof(TrendSample) + m_limits.maxBuckets * sizeof(TrendBucket)
        + m_limits.maxWallClockSettings * sizeof(WallClockSetting);
}

void TrendStore::noteWallClock(std::int64_t ms, std::int64_t wallMs)
{
    const std::int64_t offset = wallMs - ms;
    // Compared with the last setting noted, not the last reading, so a slow drift adds up: at a
    // tolerance of 100 ms, 101 ms makes a new setting.
    if (!m_wallClock.empty() && std::abs(offset - m_wallClock.back().offsetMs) <= m_limits.wallClockTolerance.count())
        return;
    m_wallClock.push_back({ms, offset});
    if (m_wallClock.size() > m_limits.maxWallClockSettings)
        m_wallClock.pop_front();
}

void TrendStore::reduce(const TrendSample &sample)
{
    const double t = secondsOf(sample.ms);
    // The width counts from the bucket's first sample: one begun at 5000 with a width of 10000
    // takes 14999, while 15000 opens the next.
    if (!m_older.empty() && sample.ms < m_older.back().firstMs + m_width.count()) {
        TrendBucket &bucket = m_older.back();
        bucket.lastMs = sample.ms;
        bucket.min = std::min(bucket.min, sample.value);
        bucket.max = std::max(bucket.max, sample.value);
        bucket.moments.add(t, sample.value);
        return;
    }
    TrendBucket bucket{sample.ms, sample.ms, sample.value, sample.value, {}};
    bucket.moments.add(t, sample.value);
    m_older.push_back(bucket);
    if (m_older.size() > m_limits.maxBuckets)
        mergeBucketPairs();
}

void TrendStore::mergeBucketPairs()
{
    std::deque<TrendBucket> merged;
    // An odd bucket at the end stays alone, so 8641 become 4321.
    for (std::size_t i = 0; i < m_older.size(); i += 2) {
        TrendBucket bucket = m_older[i];
        if (i + 1 < m_older.size()) {
            const TrendBucket &next = m_older[i + 1];
            bucket.lastMs = next.lastMs;
            bucket.min = std::min(bucket.min, next.min);
            bucket.max = std::max(bucket.max, next.max);
            bucket.moments.merge(next.moments);
        }
        merged.push_back(bucket);
    }
    m_older = std::move(merged);
    m_width *= 2;
}

} // namespace co2
