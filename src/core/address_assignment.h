#pragma once
// One sensor of the addressing line, alone on the line: found at its default address (or, when
// that is silent, through the address read to 250), the target address checked silent, the
// address written (function 6, as the window's address change), read back at the new address,
// and its device text read. A target that answers refuses the sensor before anything is written,
// and so does a sensor found at an address the plan gave already (the last one still connected).

#include "core/address_plan.h"
#include "core/device_info.h"
#include "core/sensor_job.h"

#include <optional>
#include <set>

namespace co2 {

class AddressAssignment : public SensorJob {
public:
    enum class Step { findAtDefault, findByAddressRead, checkTarget, write, readBack, readText, finished };

    // given: the addresses the plan gave so far.
    AddressAssignment(AddressTarget target, std::uint8_t defaultAddress, std::set<std::uint8_t> given = {});

    std::optional<Request> next() override;
    void take(const Exchange &exchange) override;

    Step step() const { return m_step; }
    const AddressTarget &target() const { return m_target; }
    AddressOutcome outcome() const { return m_outcome; }
    // -1 until a sensor was found.
    int present() const { return m_present; }
    // Once the outcome is done.
    const std::optional<DeviceTextBytes> &deviceText() const { return m_deviceText; }
    // Why it was refused or failed; empty when done.
    const std::string &reason() const { return m_reason; }
    // True once the address change was sent (the sensor may have moved whatever came back).
    bool written() const { return m_written; }

private:
    void found(int address);
    void end(AddressOutcome outcome, std::string reason = {});

    AddressTarget m_target;
    std::uint8_t m_defaultAddress;
    std::set<std::uint8_t> m_given;
    Step m_step = Step::findAtDefault;
    AddressOutcome m_outcome = AddressOutcome::refused;
    int m_present = -1;
    Request m_change; // once found
    std::optional<DeviceTextBytes> m_deviceText;
    std::string m_reason;
    bool m_written = false;
};

} // namespace co2
