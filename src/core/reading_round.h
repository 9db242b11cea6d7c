#pragma once
// One CO2 reading from each address of a list: the measurement query (function 3, register 0).

#include "core/sensor_job.h"

#include <optional>
#include <string>
#include <vector>

namespace co2 {

struct AddressReading {
    std::uint8_t address = 0;
    std::optional<int> ppm; // nothing when no valid reply came
    std::string failure; // why not
};

class ReadingRound : public SensorJob {
public:
    explicit ReadingRound(std::vector<std::uint8_t> addresses);

    std::optional<Request> next() override;
    void take(const Exchange &exchange) override;

    const std::vector<AddressReading> &readings() const { return m_readings; }
    bool allRead() const;

private:
    std::vector<std::uint8_t> m_addresses;
    std::vector<AddressReading> m_readings;
};

} // namespace co2
