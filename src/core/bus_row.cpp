/*
 * Keeps the record of one bus address. The two record methods first check that the exchange was
 * asked of this address, then count it, and only then look at its content. The status comes from
 * the rounds without a reading and the error rate from the counts, so both follow from what was
 * recorded.
 */
#include "core/bus_row.h"

#include "core/exchange_values.h"

namespace co2 {

BusCount busCountOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::valid: return BusCount::valid;
    case Verdict::unanswered: return BusCount::unanswered;
    case Verdict::badCrc: return BusCount::badCrc;
    case Verdict::exception: return BusCount::exception;
    default: return BusCount::otherBroken;
    }
}

BusRow::BusRow(std::uint8_t address, std::string label) : m_address(address), m_label(std::move(label)) { }

bool BusRow::accepts(const Exchange &exchange) const
{
    return exchange.asked() && exchange.request[0] == m_address;
}

void BusRow::count(const Exchange &exchange)
{
    // The enumerator is the array index, so BusCount and kBusCounts must change together. The
    // quality gets the same exchange because errorRate() sets its total against these counts.
    ++m_counts[static_cast<std::size_t>(busCountOf(exchange.verdict))];
    m_quality.add(exchange);
}

bool BusRow::recordMeasurement(const Exchange &exchange, std::int64_t nowMs, std::int64_t wallMs)
{
    if (!accepts(exchange))
        return false;
    count(exchange);
    // The reading decides here, not the verdict: a valid reply that yields no reading still adds a
    // round without one. The previous reading is kept meanwhile.
    if (const std::optional<int> ppm = co2Reading(exchange)) {
        m_reading = ppm;
        m_lastValidMs = nowMs;
        m_roundsWithoutReading = 0;
        m_trend.add(nowMs, wallMs, *ppm);
    } else {
        ++m_roundsWithoutReading;
    }
    return true;
}

bool BusRow::recordDeviceText(const Exchange &exchange)
{
    if (!accepts(exchange))
        return false;
    count(exchange);
    // A failed or undecodable reply leaves an earlier text standing, and the rounds without a
    // reading are not touched.
    if (exchange.verdict == Verdict::valid)
        if (auto text = deviceTextBytes(exchange.reply))
            m_deviceText = text;
    return true;
}

BusRowStatus BusRow::status(int silentRounds) const
{
    if (exchanges() == 0)
        return BusRowStatus::waiting;
    // The round count starts at 0, so the time of a last reading is needed to tell a row that has
    // answered from one that never did.
    if (m_roundsWithoutReading == 0 && m_lastValidMs)
        return BusRowStatus::answering;
    // With silentRounds 3, two missed rounds are faltering and the third makes the row silent.
    return m_roundsWithoutReading >= silentRounds ? BusRowStatus::silent : BusRowStatus::faltering;
}

double BusRow::errorRate() const
{
    const std::uint64_t all = exchanges();
    return all == 0 ? 0.0 : static_cast<double>(all - count(BusCount::valid)) / static_cast<double>(all);
}

std::optional<std::chrono::microseconds> BusRow::responseTime(double fraction) const
{
    if (!m_quality.responseTimes())
        return std::nullopt;
    return m_quality.percentile(fraction);
}

std::optional<SpanStatistics> BusRow::statistics(std::int64_t nowMs, std::chrono::milliseconds span) const
{
    return spanStatistics(m_trend, nowMs - span.count());
}

Stability BusRow::stability(const StabilityLimits &limits) const
{
    // The qualifier is needed because the member of the same name hides the free function.
    return co2::stability(m_trend, limits);
}

void BusRow::clear()
{
    // The address, label and device text survive; everything measured or counted starts afresh.
    m_counts = {};
    m_quality.clear();
    m_trend.clear();
    m_reading.reset();
    m_lastValidMs.reset();
    m_roundsWithoutReading = 0;
}

} // namespace co2
