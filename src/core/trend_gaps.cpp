/*
 * Tells a pause in the readings from their usual pace, using a limit drawn from the median of
 * recent spacings. A spacing is judged before it is stored, so it cannot raise its own limit. The
 * free functions replay the newest samples through a fresh finder and hold the silence since the
 * last one against the result.
 */
#include "core/trend_gaps.h"

#include <algorithm>
#include <vector>

namespace co2 {

std::chrono::milliseconds GapFinder::limit() const
{
    if (m_spacings.empty())
        return kMinimumGap;
    std::vector<std::int64_t> spacings(m_spacings.begin(), m_spacings.end());
    // With an even number this is the upper of the two middle values: spacings of 1000 and 5000
    // give a limit of 15000 ms.
    const auto middle = spacings.begin() + static_cast<std::ptrdiff_t>(spacings.size() / 2);
    std::nth_element(spacings.begin(), middle, spacings.end());
    return std::max(kMinimumGap, std::chrono::milliseconds(*middle * kSpacingFactor));
}

bool GapFinder::next(std::int64_t ms)
{
    bool gap = false;
    if (m_last) {
        const std::int64_t spacing = ms - *m_last;
        // The first spacing is the pace, whatever it is.
        gap = !m_spacings.empty() && spacing > limit().count();
        // The gap itself counts too: polling that slowed for good soon sets the median.
        m_spacings.push_back(spacing);
        if (m_spacings.size() > kSpacingsKept)
            m_spacings.pop_front();
    }
    m_last = ms;
    return gap;
}

std::chrono::milliseconds gapLimitAtTheNewest(const std::deque<TrendSample> &samples)
{
    GapFinder finder;
    // One more than the spacings kept, since 17 times make 16 spacings.
    const std::size_t fed = std::min(samples.size(), GapFinder::kSpacingsKept + 1);
    for (auto sample = samples.end() - static_cast<std::ptrdiff_t>(fed); sample != samples.end(); ++sample)
        finder.next(sample->ms);
    return finder.limit();
}

std::optional<std::chrono::milliseconds> noReadingFor(const TrendStore &store, std::int64_t nowMs)
{
    if (store.recent().empty())
        return std::nullopt;
    const std::chrono::milliseconds since(nowMs - store.recent().back().ms);
    if (since <= gapLimitAtTheNewest(store.recent()))
        return std::nullopt;
    return since;
}

} // namespace co2
