/*
 * Asks each address for its CO2 value in turn; the number of readings stored so far is the
 * position in the list, so next() gives the same request again until take() has stored its
 * exchange.
 */
#include "core/reading_round.h"

#include "core/exchange_values.h"

#include <algorithm>

namespace co2 {

ReadingRound::ReadingRound(std::vector<std::uint8_t> addresses) : m_addresses(std::move(addresses)) { }

std::optional<Request> ReadingRound::next()
{
    if (m_readings.size() == m_addresses.size())
        return std::nullopt;
    return readingRequest(m_addresses[m_readings.size()]);
}

void ReadingRound::take(const Exchange &exchange)
{
    AddressReading &reading = m_readings.emplace_back();
    // emplace_back has already lengthened m_readings, so the address just asked stands at the new
    // size minus one.
    reading.address = m_addresses[m_readings.size() - 1];
    reading.ppm = co2Reading(exchange);
    if (!reading.ppm)
        reading.failure = exchangeFailure(exchange);
}

bool ReadingRound::allRead() const
{
    return m_readings.size() == m_addresses.size()
        && std::ranges::all_of(m_readings, [](const AddressReading &r) { return r.ppm.has_value(); });
}

} // namespace co2
