/*
 * Parses durations, gas schedules and gas commands, and models the concentration and how the
 * sensing element follows it. advance() moves the time on, takes over the schedule steps that are
 * due and then draws the sensed value towards the true one. The noise level is only stored here
 * for others to use.
 */
#include "gas_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace co2::sensor {

namespace {

constexpr double kHighestPpm = 65535.0;

std::optional<double> parsePpm(std::string_view text)
{
    double ppm = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ppm);
    // Written as a negated range so that "nan", which from_chars accepts, is refused: it fails
    // both comparisons.
    if (error != std::errc{} || end != text.data() + text.size() || !(ppm >= 0 && ppm <= kHighestPpm))
        return std::nullopt;
    return ppm;
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::optional<std::chrono::milliseconds> parseDuration(std::string_view text)
{
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || number < 0 || end == text.data())
        return std::nullopt;
    // Whatever follows the number must be exactly a unit, so "20" and "20 s" are both refused.
    const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    if (unit == "ms")
        return std::chrono::milliseconds(number);
    if (unit == "s")
        return std::chrono::seconds(number);
    if (unit == "m")
        return std::chrono::minutes(number);
    return std::nullopt;
}

std::optional<std::vector<GasStep>> parseGasSchedule(std::string_view text)
{
    std::vector<GasStep> steps;
    for (bool more = true; more;) {
        const auto comma = text.find(',');
        more = comma != std::string_view::npos;
        const std::string_view item = text.substr(0, comma);
        text = more ? text.substr(comma + 1) : std::string_view{};
        const auto colon = item.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        const auto at = parseDuration(item.substr(0, colon));
        const auto ppm = parsePpm(item.substr(colon + 1));
        // Equal times are allowed; when both steps fall due, the later one in the text wins.
        if (!at || !ppm || (!steps.empty() && *at < steps.back().at))
            return std::nullopt;
        steps.push_back({*at, *ppm});
    }
    return steps;
}

std::optional<double> parseGasCommand(std::string_view line)
{
    line = trimmed(line);
    constexpr std::string_view command = "gas ";
    // The line is trimmed before this test, so "gas" without a number has lost its space and does
    // not match.
    if (!line.starts_with(command))
        return std::nullopt;
    return parsePpm(trimmed(line.substr(command.size())));
}

GasModel::GasModel(const GasSettings &settings, double startPpm)
    : schedule_(settings.schedule), lag_(settings.lag), noisePpm_(settings.noisePpm), true_(startPpm), sensed_(startPpm)
{
    // The element has breathed the starting gas for long: a step at 0 s is where it starts.
    advance(std::chrono::milliseconds(0));
    // With a lag, a step of 0 ms moves the sensed value by nothing, so it has to be set here.
    sensed_ = true_;
}

void GasModel::advance(std::chrono::milliseconds step)
{
    elapsed_ += step;
    // A long step may pass several entries, and the last one due counts. It also replaces a value
    // given through setTrue().
    for (; nextStep_ < schedule_.size() && schedule_[nextStep_].at <= elapsed_; ++nextStep_)
        true_ = schedule_[nextStep_].ppm;
    // Returning here also keeps the division below from a lag of zero.
    if (lag_.count() <= 0) {
        sensed_ = true_;
        return;
    }
    // The exact step of a first-order lag over `step`.
    const double follow = 1.0 - std::exp(-static_cast<double>(step.count()) / static_cast<double>(lag_.count()));
    // With a lag of 20 s, a step of 20 s covers about 63% of the gap: from 600 towards 1040 it
    // reaches about 878. While the true value stays put, two steps of 10 s give the same result.
    sensed_ += (true_ - sensed_) * follow;
}

} // namespace co2::sensor
