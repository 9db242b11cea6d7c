#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace co2::bench {

// Nearest-rank value at fraction (0.5 median, 0.99 p99); 0 for no values.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * double(values.size() - 1) + 0.5)];
}

} // namespace co2::bench
