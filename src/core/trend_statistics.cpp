/*
 * Condenses the store's samples and buckets into figures by merging their moments. One pass goes
 * forward from a given time, buckets first; the other goes back from the newest sample and stops
 * at the first gap or exceeded limit. Both take times through the store's secondsOf(), because
 * moments can only be merged when they share one time origin.
 */
#include "core/trend_statistics.h"

#include "core/trend_gaps.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace co2 {

namespace {

constexpr double kSecondsPerMinute = 60.0;
// A slope or σ computed exactly at its limit may come out a rounding step above it.
constexpr double kLimitTolerance = 1e-9;

// The binary search needs the samples in time order, which TrendStore::add() ensures by raising an
// earlier time to the last one.
std::deque<TrendSample>::const_iterator firstSampleFrom(const TrendStore &store, std::int64_t fromMs)
{
    return std::ranges::lower_bound(store.recent(), fromMs, {}, &TrendSample::ms);
}

} // namespace

std::optional<SpanStatistics> spanStatistics(const TrendStore &store, std::int64_t fromMs)
{
    Moments moments;
    double low = 0, high = 0;
    // Has to run before the moments take the same values in: a count of 0 is what marks low and
    // high as not yet set.
    const auto widen = [&](double min, double max) {
        low = moments.count == 0 ? min : std::min(low, min);
        high = moments.count == 0 ? max : std::max(high, max);
    };
    for (const TrendBucket &bucket : store.older()) {
        // A bucket across fromMs counts whole, as its samples can no longer be told apart, so the
        // result may reach back before fromMs.
        if (bucket.lastMs < fromMs)
            continue;
        widen(bucket.min, bucket.max);
        moments.merge(bucket.moments);
    }
    for (auto sample = firstSampleFrom(store, fromMs); sample != store.recent().end(); ++sample) {
        widen(sample->value, sample->value);
        moments.add(store.secondsOf(sample->ms), sample->value);
    }
    if (moments.count == 0)
        return std::nullopt;
    SpanStatistics statistics{moments.count, low, high, moments.meanV, std::sqrt(moments.variance()), std::nullopt};
    if (const auto slope = moments.slope())
        statistics.slopePerMinute = *slope * kSecondsPerMinute;
    return statistics;
}

Stability stability(const TrendStore &store, const StabilityLimits &limits)
{
    const auto &samples = store.recent();
    if (samples.empty())
        return {};
    // The stretch back from the newest sample.
    Moments moments;
    // The newest sample belongs to the stretch untested, so there is at least one value to divide
    // by below.
    moments.add(store.secondsOf(samples.back().ms), samples.back().value);
    double low = samples.back().value, high = low;
    // Takes in a sample or bucket with its extremes and moments, unless that takes the stretch's
    // spread or σ beyond the limit.
    const auto widen = [&](double min, double max, const Moments &more) {
        const double newLow = std::min(low, min);
        const double newHigh = std::max(high, max);
        // Tried on a copy, so that a refused sample or bucket leaves the stretch as it was.
        Moments widened = moments;
        widened.merge(more);
        if (newHigh - newLow > limits.maxSpread
            || (limits.maxStandardDeviation
                && std::sqrt(widened.variance()) > *limits.maxStandardDeviation * (1 + kLimitTolerance)))
            return false;
        low = newLow;
        high = newHigh;
        moments = widened;
        return true;
    };
    const auto momentsOf = [&store](const TrendSample &sample) {
        Moments one;
        one.add(store.secondsOf(sample.ms), sample.value);
        return one;
    };
    // Only readings that came count: the stretch ends at a gap in them.
    const std::int64_t gapLimitMs = gapLimitAtTheNewest(samples).count();
    const auto follows = [gapLimitMs](std::int64_t ms, std::int64_t laterMs) { return laterMs - ms <= gapLimitMs; };
    // In this reverse walk std::prev(sample) is the next newer reading, already in the stretch; at
    // the start it is the newest one.
    auto sample = std::next(samples.rbegin());
    while (sample != samples.rend() && follows(sample->ms, std::prev(sample)->ms)
           && widen(sample->value, sample->value, momentsOf(*sample)))
        ++sample;
    std::int64_t oldestMs = std::prev(sample)->ms;
    // The buckets adjoin the stretch only if every recent sample was taken in.
    if (sample == samples.rend()) {
        for (auto bucket = store.older().rbegin(); bucket != store.older().rend() && follows(bucket->lastMs, oldestMs)
             && widen(bucket->min, bucket->max, bucket->moments);
             ++bucket)
            oldestMs = bucket->firstMs;
    }
    Stability result;
    // Time between the outermost readings: at one a second, a minimum of 60 s takes 61 of them.
    result.within = std::chrono::milliseconds(samples.back().ms - oldestMs);
    result.spread = high - low;
    result.slopePerMinute = moments.slope().value_or(0.0) * kSecondsPerMinute;
    result.mean = moments.meanV;
    result.standardDeviation = std::sqrt(moments.variance());
    result.stable = result.within >= limits.minimumTime
        && std::abs(result.slopePerMinute) <= limits.maxSlopePerMinute * (1 + kLimitTolerance);
    return result;
}

} // namespace co2
