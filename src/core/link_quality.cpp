/*
 * Tallies judged exchanges by verdict and sorts their response times into fixed bins. add updates
 * the counters, the bins and the exact extremes together; the summary then finds the median and
 * 99th percentile by walking the bins upwards.
 */
#include "core/link_quality.h"

#include <algorithm>
#include <cmath>

namespace co2 {

namespace {

constexpr std::size_t kBinCount = LinkQuality::kResponseRange / LinkQuality::kResponseBin;

} // namespace

void LinkQuality::add(const Exchange &exchange)
{
    if (!exchange.asked())
        return; // the observer counts them as late replies
    ++m_counts[static_cast<std::size_t>(exchange.verdict)];
    ++m_judged;
    if (!exchange.responseTime)
        return;
    const auto time = std::chrono::duration_cast<std::chrono::microseconds>(*exchange.responseTime);
    if (m_bins.empty())
        m_bins.assign(kBinCount + 1, 0);
    // 250 microseconds go to bin 2, a negative time to bin 0, and 2 seconds or more to the extra
    // last bin.
    const auto bin = std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(time / kResponseBin, 0)),
                                           kBinCount);
    ++m_bins[bin];
    // m_timed is still the count before this time, so 0 marks the first one; it must be raised
    // after both lines.
    m_min = m_timed == 0 ? time : std::min(m_min, time);
    m_max = m_timed == 0 ? time : std::max(m_max, time);
    ++m_timed;
}

void LinkQuality::clear()
{
    *this = LinkQuality{};
}

std::uint64_t LinkQuality::broken() const
{
    std::uint64_t total = 0;
    for (const Verdict verdict : kBrokenVerdicts)
        total += count(verdict);
    return total;
}

std::optional<ResponseTimeSummary> LinkQuality::responseTimes() const
{
    if (m_timed == 0)
        return std::nullopt;
    return ResponseTimeSummary{m_min, percentile(0.5), percentile(0.99), m_max};
}

std::chrono::microseconds LinkQuality::percentile(double fraction) const
{
    // The lower edge of the bin that holds the nearest-rank time, within the measured extremes.
    const auto rank = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(m_timed)));
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < kBinCount; ++bin) {
        seen += m_bins[bin];
        // A lone time of 250 lies in bin 2, whose edge of 200 is below the minimum; the clamp
        // gives 250.
        if (seen >= std::max<std::uint64_t>(rank, 1))
            return std::clamp(kResponseBin * static_cast<std::int64_t>(bin), m_min, m_max);
    }
    // The rank lies in the overflow bin, which the loop leaves out.
    return m_max;
}

} // namespace co2
