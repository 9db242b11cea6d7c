#pragma once
// The gas a sensor breathes: its true concentration, set by a schedule given at start or by a
// command while it runs, and what the sensing element makes of it: a first-order lag behind the
// true value, plus noise (drawn by the device, see SensorDevice).

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace co2::sensor {

struct GasStep {
    std::chrono::milliseconds at{0}; // since the start
    double ppm = 0;
};

struct GasSettings {
    std::vector<GasStep> schedule; // by time; before the first step the device's base reading
    std::chrono::milliseconds lag{0}; // time constant; 0 follows at once
    double noisePpm = 0; // σ of the noise on each reading
};

// "120s", "500ms", "2m"; nothing for any other text.
std::optional<std::chrono::milliseconds> parseDuration(std::string_view text);
// "0s:600,120s:1040": steps in time order, concentrations 0..65535 ppm; nothing for a bad one.
std::optional<std::vector<GasStep>> parseGasSchedule(std::string_view text);
// A line of the control channel, "gas 1040": the new true concentration; nothing for any other.
std::optional<double> parseGasCommand(std::string_view line);

class GasModel {
public:
    GasModel(const GasSettings &settings, double startPpm);

    // Time goes on: a step of the schedule that falls due applies, then the element follows.
    void advance(std::chrono::milliseconds step);
    // From now on (until the schedule's next step).
    void setTrue(double ppm) { true_ = ppm; }

    double truePpm() const { return true_; }
    double sensedPpm() const { return sensed_; }
    double noisePpm() const { return noisePpm_; }

private:
    std::vector<GasStep> schedule_;
    std::size_t nextStep_ = 0;
    std::chrono::milliseconds elapsed_{0};
    std::chrono::milliseconds lag_;
    double noisePpm_;
    double true_;
    double sensed_;
};

} // namespace co2::sensor
