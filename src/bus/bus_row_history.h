#pragma once
// One address of the bus table as the trend window reads it: its readings and its link's counts.

#include "app/tools/exchange_history.h"
#include "core/bus_row.h"

namespace co2 {

class BusRowHistory final : public ExchangeHistory {
public:
    explicit BusRowHistory(std::uint8_t address, std::string label = {}) : row(address, std::move(label)) { }

    const TrendStore &trend() const override { return row.trend(); }
    const LinkQuality &quality() const override { return row.quality(); }
    std::uint64_t requests() const override { return row.exchanges(); }
    std::uint64_t lateReplies() const override { return 0; } // the line keeps them from every tool
    void clear() override { row.clear(); }
    // The table paces its rounds by the line itself: no cyclic interval to warn of.
    std::optional<CyclicPace> cyclicPace() const override { return std::nullopt; }

    BusRow row;
};

} // namespace co2
