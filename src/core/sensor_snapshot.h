#pragma once
// A configuration snapshot: per sensor its address, device text and the three calibration
// parameters (in the forms the window's parameter rows show). Read address by address (the
// device text, then each parameter), and compared field by field with another one.

#include "core/device_info.h"
#include "core/parameters.h"
#include "core/sensor_job.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace co2 {

struct SensorRecord {
    std::uint8_t address = 0;
    std::optional<DeviceTextBytes> deviceText; // nothing when its read failed
    std::array<std::optional<std::string>, kParameterRows> parameters; // "1.0000", "4000", "300"
    std::string failure; // why a read failed (the first that did); empty when all came
    bool operator==(const SensorRecord &) const = default;
};

class SnapshotReading : public SensorJob {
public:
    explicit SnapshotReading(std::vector<std::uint8_t> addresses);

    std::optional<Request> next() override;
    void take(const Exchange &exchange) override;

    // One per address read so far, in the order given.
    const std::vector<SensorRecord> &records() const { return m_records; }
    std::size_t requestsDone() const { return m_done; }
    std::size_t requestsTotal() const { return m_addresses.size() * kReadsPerSensor; }

private:
    static constexpr std::size_t kReadsPerSensor = 1 + kParameterRows;

    std::vector<std::uint8_t> m_addresses;
    std::vector<SensorRecord> m_records;
    std::size_t m_done = 0;
};

// The fields a comparison tells apart: the sensor itself (present in one only), its device text,
// each parameter row.
enum class SnapshotField { presence, deviceText, parameter };

struct FieldDifference {
    std::uint8_t address = 0;
    SnapshotField field = SnapshotField::presence;
    int row = 0; // for a parameter
    bool operator==(const FieldDifference &) const = default;
};

// Address by address in rising order; a field read in one and not in the other differs.
std::vector<FieldDifference> compareRecords(std::span<const SensorRecord> before, std::span<const SensorRecord> after);

// The caption of a parameter row ("量程缩放系数", "零点校正", "显示最小值").
std::string_view parameterName(int row);

} // namespace co2
