#pragma once
// What the exchange monitor has gathered, as the trend window reads it: the readings over time and
// the link's counts. Only virtual functions, so that a reader in a module of its own (the Linux
// program's trend window) reaches the monitor through this table and needs none of its symbols.

#include "core/line_time.h"
#include "core/link_quality.h"
#include "core/trend_store.h"

#include <cstdint>
#include <optional>

namespace co2 {

class ExchangeHistory {
public:
    virtual ~ExchangeHistory() = default;

    virtual const TrendStore &trend() const = 0;
    virtual const LinkQuality &quality() const = 0;
    virtual std::uint64_t requests() const = 0;
    virtual std::uint64_t lateReplies() const = 0;
    // Clears the readings and the counts; an exchange under way is still judged when it ends.
    virtual void clear() = 0;
    // The cyclic run going now; nothing while none runs.
    virtual std::optional<CyclicPace> cyclicPace() const = 0;
};

} // namespace co2
