#include "core/trend_gaps.h"

#include <algorithm>
#include <vector>

namespace co2 {

std::chrono::milliseconds GapFinder::limit() const
{
    if (m_spacings.empty())
        return kMinimumGap;
    std::vector<std::int64_t> spacings(m_spacings.begin(), m_spacings.end());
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

} // namespace co2
