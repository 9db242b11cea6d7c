/*
 * Reduces the judged probes of an address to a row, and the rows to hints. addressState()
 * classifies the first pass alone; surveyRow() adds the readings, texts and response times of both
 * passes, and takes the error rate from just one of them. surveyHints() then looks for patterns
 * over finished rows, and hintText() puts a hint into words. The functions keep no state between
 * calls.
 */
#include "core/survey_result.h"

#include "core/convert.h"
#include "core/exchange_values.h"
#include "core/texts.h"

#include <algorithm>

namespace co2 {

namespace {

// An exception reply counts as well formed: the link carried it intact, even though the device
// declined the request. It therefore adds a response time and no failure to the error rate.
bool wellFormed(const Exchange &exchange)
{
    return exchange.verdict == Verdict::valid || exchange.verdict == Verdict::exception;
}

std::vector<std::chrono::microseconds> sortedResponseTimes(std::span<const Exchange> first,
                                                           std::span<const Exchange> second)
{
    std::vector<std::chrono::microseconds> times;
    // Both passes are pooled, so a slow reply caught only by the second pass's time out can become
    // the worst time.
    for (const auto pass : {first, second})
        for (const Exchange &exchange : pass)
            if (wellFormed(exchange) && exchange.responseTime)
                times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(*exchange.responseTime));
    std::ranges::sort(times);
    return times;
}

std::string addressList(const std::vector<std::uint8_t> &addresses)
{
    std::string list;
    for (const std::uint8_t address : addresses)
        list += (list.empty() ? "" : text::kRateSeparator) + plainInteger(address);
    return list;
}

} // namespace

std::string_view addressStateText(AddressState state)
{
    switch (state) {
    case AddressState::normal: return text::kNormalAddress;
    case AddressState::exceptionReplies: return text::kExceptionAddress;
    case AddressState::badCrc: return text::kBadCrcAddress;
    case AddressState::intermittent: return text::kIntermittentAddress;
    case AddressState::silent: return text::kSilentAddress;
    }
    return {};
}

// Counts the verdicts, then decides by precedence. Three probes judged valid, exception and
// unanswered give intermittent, because one valid reply is enough for that; exception, broken and
// unanswered give badCrc.
AddressState addressState(std::span<const Exchange> probes)
{
    const auto count = [probes](auto test) { return std::ranges::count_if(probes, test); };
    const auto valid = count([](const Exchange &e) { return e.verdict == Verdict::valid; });
    const auto answered = count([](const Exchange &e) { return e.verdict != Verdict::unanswered; });
    const auto broken = count([](const Exchange &e) { return isBroken(e.verdict); });
    // Has to come before the test for normal: with no probes at all, valid and the probe count are
    // both 0 and the address would pass as normal.
    if (answered == 0)
        return AddressState::silent;
    if (valid == std::ssize(probes))
        return AddressState::normal;
    if (valid > 0)
        return AddressState::intermittent;
    // A single broken reply outweighs any number of exception replies.
    return broken > 0 ? AddressState::badCrc : AddressState::exceptionReplies;
}

bool needsSecondPass(AddressState state)
{
    return state != AddressState::normal && state != AddressState::silent;
}

SurveyRow surveyRow(std::uint8_t address, std::span<const Exchange> firstPass, std::span<const Exchange> secondPass)
{
    SurveyRow row;
    row.address = address;
    row.state = addressState(firstPass);
    // Later exchanges overwrite earlier ones, so the second pass has the last word; a probe that
    // brings no value leaves the earlier one standing.
    for (const auto pass : {firstPass, secondPass})
        for (const Exchange &exchange : pass) {
            if (const auto reading = co2Reading(exchange))
                row.reading = reading;
            if (exchange.kind == DeviceInformation && exchange.verdict == Verdict::valid)
                row.deviceText = deviceTextBytes(exchange.reply);
        }
    const auto times = sortedResponseTimes(firstPass, secondPass);
    if (!times.empty()) {
        // Four times give index 1, the lower middle one, and five give index 2. The subtraction is
        // unsigned, so it needs the check for an empty list.
        row.medianResponse = times[(times.size() - 1) / 2];
        row.worstResponse = times.back();
    }
    // The passes are not mixed for the rate: with 1 of 3 failed in the first and 4 of 20 in the
    // second, the row holds 20 probes and 4 failures, a rate of 0.2.
    const auto rated = secondPass.empty() ? firstPass : secondPass;
    row.probes = static_cast<int>(rated.size());
    row.failedProbes = static_cast<int>(std::ranges::count_if(rated, [](const Exchange &e) { return !wellFormed(e); }));
    return row;
}

std::vector<SurveyHint> surveyHints(std::span<const SurveyRow> rows, int firstPassTimeoutMs)
{
    std::vector<std::uint8_t> responders, broken, intermittent, slow;
    for (const SurveyRow &row : rows) {
        if (row.state == AddressState::silent)
            continue;
        responders.push_back(row.address);
        if (row.state == AddressState::badCrc)
            broken.push_back(row.address);
        if (row.state == AddressState::intermittent)
            intermittent.push_back(row.address);
        // Strictly greater: a reply that took exactly the first pass's time out is not slow.
        if (row.worstResponse && *row.worstResponse > std::chrono::milliseconds(firstPassTimeoutMs))
            slow.push_back(row.address);
    }
    std::vector<SurveyHint> hints;
    // Both lists are filled in row order, so they are equal only when every responder is badCrc.
    // The check for empty keeps a bus where nothing answered from matching, as two empty lists are
    // equal too.
    if (!responders.empty() && broken == responders)
        hints.push_back({SurveyHintKind::linkSettings, broken});
    // Several flaky addresses point at the whole bus rather than one drop.
    if (intermittent.size() == 1)
        hints.push_back({SurveyHintKind::oneDropFlaky, intermittent});
    // Independent of the hints above, so it can come along with either of them.
    if (!slow.empty())
        hints.push_back({SurveyHintKind::slowResponders, slow});
    return hints;
}

std::string hintText(const SurveyHint &hint)
{
    switch (hint.kind) {
    // This text is about the whole bus and leaves out the addresses, though the hint carries them.
    case SurveyHintKind::linkSettings: return text::kLinkSettingsHint;
    case SurveyHintKind::oneDropFlaky: return fillIn(text::kOneDropFlakyHint, {addressList(hint.addresses)});
    case SurveyHintKind::slowResponders: return fillIn(text::kSlowRespondersHint, {addressList(hint.addresses)});
    }
    return {};
}

} // namespace co2
