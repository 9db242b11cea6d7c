/*
 * Builds addressing plans from a start address or from CSV text, reads typed address lists, and
 * writes and reads back the plan's log. CSV text is cut into lines, then into fields, and a first
 * field has to pass targetAddress() before it counts as a target. The log closes the circle:
 * addressesDone() finds in the rows of addressLogRow() the targets that need no second run.
 */
#include "core/address_plan.h"

#include "core/convert.h"
#include "core/session_log_format.h"
#include "core/texts.h"

#include <algorithm>

namespace co2 {

namespace {

// Positions, counted from 0, in the rows addressLogRow() writes; they must follow any change to
// the order of its fields.
constexpr int kTargetColumn = 3;
constexpr int kOutcomeColumn = 5;

std::string_view trimmed(std::string_view text)
{
    // The carriage return counts as blank because linesOf() cuts at the line feed only and leaves
    // it at the end of a CRLF line.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The fields of one CSV line, quotes as RFC 4180 has them.
std::vector<std::string> csvFields(std::string_view line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one: the pair is consumed here and a single
        // quote is added, so "a ""b""" in a file reads as a "b".
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    // Blank lines stay in the result, so an index plus one is the line's number in the text. A
    // final line feed adds no empty line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

std::optional<std::uint8_t> targetAddress(std::string_view text)
{
    const auto number = readNumber(text);
    // Text such as "7.0" passes as 7, while "7.5" is refused instead of being cut to 7. The range
    // test also keeps the cast below within a byte.
    if (!number || *number != integerPart(*number) || *number < kFirstTargetAddress || *number > kLastTargetAddress)
        return std::nullopt;
    return static_cast<std::uint8_t>(*number);
}

std::string_view outcomeText(AddressOutcome outcome)
{
    switch (outcome) {
    case AddressOutcome::done: return text::kAddressDone;
    case AddressOutcome::refused: return text::kAddressRefused;
    case AddressOutcome::failed: return text::kAddressFailed;
    }
    return {};
}

} // namespace

std::variant<Refusal, AddressPlan> addressPlanFrom(int start, int count)
{
    if (start < kFirstTargetAddress || start > kLastTargetAddress || count < 1)
        return Refusal{text::kTargetAddressOutOfRange};
    AddressPlan plan;
    // Stops at the last target address without refusing: start 248 with count 5 gives just 248 and
    // 249.
    for (int address = start; address < start + count && address <= kLastTargetAddress; ++address)
        plan.push_back({static_cast<std::uint8_t>(address), {}});
    return plan;
}

std::variant<Refusal, AddressPlan> parseAddressPlan(std::string_view csv)
{
    // Left in place, the mark would make the first field non-numeric, and a first line holding a
    // target would be dropped as a header.
    if (csv.starts_with(kUtf8ByteOrderMark))
        csv.remove_prefix(kUtf8ByteOrderMark.size());
    AddressPlan plan;
    const std::vector<std::string_view> lines = linesOf(csv);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (trimmed(lines[index]).empty())
            continue;
        const std::vector<std::string> fields = csvFields(lines[index]);
        const std::string_view first = trimmed(fields.front());
        if (index == 0 && !isNumericText(first))
            continue; // the header
        const auto address = targetAddress(first);
        const bool twice = address && std::ranges::find(plan, *address, &AddressTarget::address) != plan.end();
        // A label containing a comma has to be quoted, or it splits into a third field and the
        // line is refused.
        if (!address || twice || fields.size() > 2)
            return Refusal{fillIn(text::kBadPlanLine, {std::to_string(index + 1)})};
        plan.push_back({*address, fields.size() > 1 ? std::string(trimmed(fields[1])) : std::string()});
    }
    if (plan.empty())
        return Refusal{text::kEmptyPlan};
    return plan;
}

std::optional<std::vector<std::uint8_t>> parseAddressList(std::string_view text, int first, int last)
{
    std::vector<std::uint8_t> addresses;
    while (true) {
        const auto comma = text.find(',');
        const std::string_view part = trimmed(text.substr(0, comma));
        const auto dash = part.find('-');
        // An empty part is not a number, so empty text, a trailing comma, "4-" and "-5" all make
        // the whole list fail.
        const auto from = readNumber(part.substr(0, dash));
        const auto to = dash == std::string_view::npos ? from : readNumber(part.substr(dash + 1));
        // With from not above to, testing from against first and to against last keeps both ends
        // in range. The cast below needs last to be at most 255.
        if (!from || !to || *from != integerPart(*from) || *to != integerPart(*to) || *from < first || *to > last
            || *from > *to)
            return std::nullopt;
        // Addresses already listed are passed over without an error: "3,1-4" gives 3, 1, 2, 4.
        for (int address = int(*from); address <= int(*to); ++address)
            if (std::ranges::find(addresses, address) == addresses.end())
                addresses.push_back(static_cast<std::uint8_t>(address));
        if (comma == std::string_view::npos)
            return addresses;
        text.remove_prefix(comma + 1);
    }
}

std::string addressLogHeader()
{
    return std::string(text::kAddressLogHeader) + "\r\n";
}

std::string addressLogRow(const AddressLogRow &row)
{
    const std::string fields[] = {
        row.time,
        csvField(row.target.label),
        row.present < 0 ? std::string() : std::to_string(row.present),
        std::to_string(row.target.address),
        csvField(row.deviceText),
        std::string(outcomeText(row.outcome)),
        csvField(row.reason),
    };
    std::string line;
    for (const std::string &field : fields)
        line += (line.empty() ? "" : ",") + field;
    return line + "\r\n";
}

std::set<std::uint8_t> addressesDone(std::string_view log)
{
    std::set<std::uint8_t> done;
    for (const std::string_view line : linesOf(log)) {
        const std::vector<std::string> fields = csvFields(trimmed(line));
        // Rows too short to hold an outcome are skipped. The match is on the outcome's exact text,
        // so changing that text would make existing logs look as if nothing were done.
        if (fields.size() <= kOutcomeColumn || fields[kOutcomeColumn] != outcomeText(AddressOutcome::done))
            continue;
        if (const auto address = targetAddress(fields[kTargetColumn]))
            done.insert(*address);
    }
    return done;
}

} // namespace co2
