#pragma once
// An exchange history whose readings a test lays out in time itself, without a link: for the trend
// window and its door, fed without a line.

#include "app/tools/exchange_history.h"

namespace co2::test {

class StoredHistory final : public ExchangeHistory {
public:
    TrendStore store;

    const TrendStore &trend() const override { return store; }
    const LinkQuality &quality() const override { return m_quality; }
    std::uint64_t requests() const override { return 0; }
    std::uint64_t lateReplies() const override { return 0; }
    void clear() override { store.clear(); }
    std::optional<CyclicPace> cyclicPace() const override { return std::nullopt; }

private:
    LinkQuality m_quality;
};

} // namespace co2::test
