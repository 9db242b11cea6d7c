#pragma once
// Faults injected into the sensors' replies, each for the next N replies or for every Nth reply,
// of one device (a rule with an address) or of whichever device answers. Only requests that a
// device answers count as replies; silence for a bad CRC or another address does not.

#include "sensor_device.h"

#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace co2::sensor {

enum class FaultKind {
    none, // no reply at all
    badCrc, // the CRC's last byte inverted
    partial, // only the first half of the reply
    split, // the reply in two halves with a pause between them
    trailing, // extra bytes after the reply
    garbage, // random bytes before the reply
    slow, // an extra delay before the reply
    otherAddress, // the reply from the next bus address, with a CRC that fits it
    echo, // the request echoed on the line before the reply
    // A write to a calibration register acknowledged as usual while the register keeps its value;
    // counts those writes only.
    lostWrite,
    exception, // the request refused: exception 04 (device failure) instead of the reply, nothing changed
};

std::string_view faultName(FaultKind kind);
std::optional<FaultKind> faultFromName(std::string_view name);

struct FaultRule {
    FaultKind kind = FaultKind::none;
    bool every = false; // false: the next `count` replies; true: every `count`th reply
    unsigned count = 1;
    std::optional<std::uint8_t> device = std::nullopt; // only the replies of the device at this address; none: all
};

// Reads "KIND:next=N" or "KIND:every=N" (N at least 1), optionally after "ADDRESS:" (1..249);
// nothing for any other text.
std::optional<FaultRule> parseFaultRule(std::string_view text);
// The text parseFaultRule reads back: "bad-crc:next=1", "9:bad-crc:every=2".
std::string faultRuleText(const FaultRule &rule);

struct FaultTiming {
    int splitPauseMs = 20;
    int slowDelayMs = 500;
};

// What goes on the line for one request.
struct Transmission {
    Bytes echo; // written at once, as a line that echoes the transmitter would
    Bytes reply; // written after the turnaround silence, the response delay and extraDelayMs
    std::size_t splitAt = 0; // non-zero: a pause of splitPauseMs after this many reply bytes
    int splitPauseMs = 0;
    int extraDelayMs = 0;
    std::string faults; // names of the injected faults, "-" for none
    bool writeLost = false; // the device keeps the registers it had before the request
    bool refused = false; // the device refused the request: what it changed is undone
};

class FaultPlan {
public:
    explicit FaultPlan(std::vector<FaultRule> rules = {}, FaultTiming timing = {}, std::uint32_t seed = 1);

    // The transmission for a request and the reply to it of the device at address `device`
    // (empty: the device is silent).
    Transmission apply(std::span<const std::uint8_t> request, Bytes reply, std::uint8_t device);

private:
    struct ActiveRule {
        FaultRule rule;
        unsigned remaining; // replies left for a "next" rule
        unsigned replies = 0; // replies the rule has seen
    };
    std::vector<ActiveRule> rules_;
    FaultTiming timing_;
    std::mt19937 random_;
};

} // namespace co2::sensor
