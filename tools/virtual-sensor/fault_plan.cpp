/*
 * Reads fault rules from text and applies them to replies on their way to the line.
 * parseFaultRule() and faultRuleText() convert in opposite directions over one table of names. For
 * each reply, FaultPlan::apply() first lets every matching rule count it and collects the kinds
 * that hit, then changes the bytes in a fixed order, whatever the order of the rules. The counters
 * and the random generator live on between calls, so the outcome depends on the replies that came
 * before.
 */
#include "fault_plan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace co2::sensor {

namespace {

constexpr std::array<std::pair<FaultKind, std::string_view>, 11> faultNames{{
    {FaultKind::none, "none"},
    {FaultKind::badCrc, "bad-crc"},
    {FaultKind::partial, "partial"},
    {FaultKind::split, "split"},
    {FaultKind::trailing, "trailing"},
    {FaultKind::garbage, "garbage"},
    {FaultKind::slow, "slow"},
    {FaultKind::otherAddress, "other-address"},
    {FaultKind::echo, "echo"},
    {FaultKind::lostWrite, "lost-write"},
    {FaultKind::exception, "exception"},
}};

constexpr std::size_t garbageLength = 3;
constexpr std::size_t trailingLength = 2;
constexpr std::uint8_t deviceFailure = 0x04; // the exception code of a refused request

} // namespace

std::string_view faultName(FaultKind kind)
{
    for (const auto &[k, name] : faultNames)
        if (k == kind)
            return name;
    return {};
}

std::optional<FaultKind> faultFromName(std::string_view name)
{
    for (const auto &[kind, n] : faultNames)
        if (n == name)
            return kind;
    return std::nullopt;
}

std::optional<FaultRule> parseFaultRule(std::string_view text)
{
    std::optional<std::uint8_t> device;
    // No kind's name starts with a digit, so a leading digit can only mean an address.
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        unsigned address = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), address);
        // The test for the end of the text must come before *end is read, since "9" alone leaves
        // nothing there.
        if (error != std::errc{} || end == text.data() + text.size() || *end != ':' || address < 1
            || address > highestAddress)
            return std::nullopt;
        device = static_cast<std::uint8_t>(address);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    }
    const auto colon = text.find(':');
    // Searching from the colon keeps equals behind it, so the length of mode below cannot wrap
    // around. In "split:next=3" the colon is at 5 and the equals sign at 10, which makes mode the
    // 4 characters "next".
    const auto equals = text.find('=', colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || equals == std::string_view::npos)
        return std::nullopt;
    const auto kind = faultFromName(text.substr(0, colon));
    const std::string_view mode = text.substr(colon + 1, equals - colon - 1);
    const std::string_view number = text.substr(equals + 1);
    unsigned count = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    // A count of 0 has to be refused here because apply() takes a remainder by it.
    if (!kind || (mode != "next" && mode != "every") || error != std::errc{} || end != number.data() + number.size()
        || count == 0)
        return std::nullopt;
    return FaultRule{*kind, mode == "every", count, device};
}

std::string faultRuleText(const FaultRule &rule)
{
    return (rule.device ? std::to_string(*rule.device) + ":" : std::string()) + std::string(faultName(rule.kind))
        + (rule.every ? ":every=" : ":next=") + std::to_string(rule.count);
}

FaultPlan::FaultPlan(std::vector<FaultRule> rules, FaultTiming timing, std::uint32_t seed)
    : timing_(timing), random_(seed)
{
    for (const FaultRule &rule : rules)
        rules_.push_back({rule, rule.count});
}

Transmission FaultPlan::apply(std::span<const std::uint8_t> request, Bytes reply, std::uint8_t device)
{
    Transmission out;
    out.faults = "-";
    // Silence returns before the counters are touched, so it uses up no rule.
    if (reply.empty()) {
        out.reply = std::move(reply);
        return out;
    }
    std::vector<FaultKind> kinds;
    for (ActiveRule &active : rules_) {
        if ((active.rule.device && *active.rule.device != device)
            || (active.rule.kind == FaultKind::lostWrite && !isCalibrationWrite(request)))
            continue;
        ++active.replies;
        // every=3 hits replies 3, 6 and 9; next=2 hits the first two and then stays at 0
        // remaining. One reply may be hit by several rules.
        if (!(active.rule.every ? active.replies % active.rule.count == 0 : active.remaining > 0))
            continue;
        kinds.push_back(active.rule.kind);
        if (!active.rule.every)
            --active.remaining;
    }
    std::uniform_int_distribution<int> anyByte(0, 255);
    const auto randomBytes = [&](std::size_t n) {
        Bytes bytes(n);
        for (auto &b : bytes)
            b = static_cast<std::uint8_t>(anyByte(random_));
        return bytes;
    };
    // Faults that change the bytes first, in an order that keeps each one visible: a new address
    // gets a fitting CRC before a bad CRC may break it, and the partial cut comes last.
    const auto has = [&](FaultKind kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
    if (has(FaultKind::exception)) {
        // The high bit marks an exception reply: function 0x06 becomes 0x86. The faults below then
        // work on this frame instead of the original reply.
        reply = withCrc({reply[0], static_cast<std::uint8_t>(request[1] | 0x80), deviceFailure});
        out.refused = true;
    }
    if (has(FaultKind::otherAddress)) {
        // The old CRC has to go first, or the new one would be computed over it as well.
        reply.resize(reply.size() - 2);
        reply[0] = static_cast<std::uint8_t>(reply[0] + 1);
        reply = withCrc(std::move(reply));
    }
    if (has(FaultKind::badCrc))
        reply.back() = static_cast<std::uint8_t>(~reply.back());
    if (has(FaultKind::trailing)) {
        const Bytes extra = randomBytes(trailingLength);
        reply.insert(reply.end(), extra.begin(), extra.end());
    }
    if (has(FaultKind::garbage)) {
        const Bytes noise = randomBytes(garbageLength);
        reply.insert(reply.begin(), noise.begin(), noise.end());
    }
    // The half is taken of all bytes so far, extra ones included: a 7-byte reply keeps 3, and with
    // 3 garbage bytes in front 5 of 10.
    if (has(FaultKind::partial))
        reply.resize(reply.size() / 2);
    if (has(FaultKind::split)) {
        // Measured after the partial cut, so the pause falls inside the bytes that are really
        // sent.
        out.splitAt = reply.size() / 2;
        out.splitPauseMs = timing_.splitPauseMs;
    }
    if (has(FaultKind::slow))
        out.extraDelayMs = timing_.slowDelayMs;
    if (has(FaultKind::echo))
        out.echo.assign(request.begin(), request.end());
    // Clears only the reply; an echo set above still goes out.
    if (has(FaultKind::none))
        reply.clear();
    out.writeLost = has(FaultKind::lostWrite);
    out.reply = std::move(reply);
    if (!kinds.empty()) {
        out.faults.clear();
        // Names follow the order of the rules, and two rules of one kind that hit together are
        // both listed though the bytes change once.
        for (const FaultKind kind : kinds)
            out.faults += (out.faults.empty() ? "" : ",") + std::string(faultName(kind));
    }
    return out;
}

} // namespace co2::sensor
