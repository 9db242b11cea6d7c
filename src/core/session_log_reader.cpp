/*
 * Turns the text of a session log back into row counts, quality figures and a CO2 trend.
 * readSessionLog() first looks for the header line, which fixes the columns, then takes record
 * after record, checks the fields and adds the exchange to the history. One RunPlacer lives
 * through the whole reading and compares each row with the one before, so it has to get the rows
 * in file order. The first row that cannot be used ends the reading with an error naming its line.
 */
#include "core/session_log_reader.h"

#include "core/convert.h"
#include "core/exchange_values.h"
#include "core/operations.h"
#include "core/session_log_format.h"
#include "core/texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace co2 {

namespace {

// The header's columns the reader takes, by their place in the log's own header.
enum Column { kTime, kSinceStart, kKind, kVerdict, kResponseTime, kValue, kColumns };

// Bounds far beyond any log's, so that no sum of times can overflow: the milliseconds since a
// log started and a response time (about 300 years each), the time the rows are placed at.
constexpr std::int64_t kMaxMilliseconds = 10'000'000'000'000;
// A row placed beyond this ends the reading, so each step starts from at most 1e18; one more row's
// bounded times keep the sum below the 9.2e18 a 64-bit integer holds.
constexpr std::int64_t kMaxPlacedMs = 1'000'000'000'000'000'000;
// In the order of Column, and to be changed together with it. The verdict is at 5 because the
// request and reply bytes, at 3 and 4, are not read.
constexpr std::array<std::size_t, kColumns> kPlaceInHeader{0, 1, 2, 5, 6, 7};

// The parts are views into the line and must not outlive it. An empty line gives one empty part.
std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        // After the last separator end is npos; npos minus start is still at least the rest's
        // length, so substr takes the rest.
        parts.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string_view withoutCr(std::string_view line)
{
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
}

// Where each column the reader takes stands in a header line; nothing when one is missing.
std::optional<std::array<std::size_t, kColumns>> columnsOf(std::string_view line, std::size_t &fieldCount)
{
    const std::vector<std::string_view> own = split(text::kSessionLogHeader, ',');
    const std::vector<std::string_view> fields = split(withoutByteOrderMark(withoutCr(line)), ',');
    std::array<std::size_t, kColumns> columns{};
    for (int column = 0; column < kColumns; ++column) {
        // Found by caption, so a log whose columns were moved or added to can still be read.
        const auto found = std::find(fields.begin(), fields.end(), own[kPlaceInHeader[column]]);
        if (found == fields.end())
            return std::nullopt;
        columns[column] = static_cast<std::size_t>(found - fields.begin());
    }
    fieldCount = fields.size();
    return columns;
}

// One record from pos on (RFC 4180), which moves past it and its line end; line counts the line
// ends passed. False when a quoted field is not closed.
bool readRecord(std::string_view content, std::size_t &pos, std::size_t &line, std::vector<std::string> &fields)
{
    // Starting with one empty field keeps fields.front() and fields.back() valid even for an empty
    // record.
    fields.assign(1, {});
    bool quoted = false;
    while (pos < content.size()) {
        const char c = content[pos++];
        if (quoted) {
            // Two quotes inside a quoted field stand for one: "a""b" reads as a"b.
            if (c == '"' && pos < content.size() && content[pos] == '"') {
                fields.back() += '"';
                ++pos;
            } else if (c == '"') {
                quoted = false;
            } else {
                // A line end inside quotes belongs to the field but still counts, so that later
                // errors name the right line.
                if (c == '\n')
                    ++line;
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            ++line;
            break;
        } else if (c != '\r' || (pos < content.size() && content[pos] != '\n')) {
            // A CR is dropped before LF or at the end of the content; elsewhere it is part of the
            // field.
            fields.back() += c;
        }
    }
    return !quoted;
}

template<typename Number>
bool readInteger(std::string_view text, Number &number)
{
    // from_chars stops at the first character that does not fit, so the end has to be compared:
    // 12a is refused, as is a number too large for the type.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int year, int month, int day)
{
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before.
    year -= month <= 2;
    // Integer division rounds towards zero; taking off 399 first rounds down instead, as January
    // of year 0, here year -1, needs.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // March is month 0. For 31 December, (153 * 9 + 2) / 5 is 275, and the 30 days after the 1st
    // make it 305.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1970-01-01.
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

std::optional<Verdict> verdictNamed(std::string_view name)
{
    // The search ends at Verdict::unasked, so a verdict declared after it would not be recognised.
    for (int verdict = 0; verdict <= static_cast<int>(Verdict::unasked); ++verdict) {
        if (verdictText(static_cast<Verdict>(verdict)) == name)
            return static_cast<Verdict>(verdict);
    }
    return std::nullopt;
}

// The reading of a row: a valid measurement reply's ppm (its register 0, which the row gives
// alone; registers from another start are given by their numbers).
std::optional<int> readingOf(std::string_view kind, Verdict verdict, std::string_view value)
{
    int ppm = 0;
    if (kind != operationOf(MeasurementQuery).name || verdict != Verdict::valid || !readInteger(value, ppm))
        return std::nullopt;
    return ppm;
}

// Places the rows on one monotonic time axis: each log's rows by their milliseconds, a log
// continued later after the one before by the wall clock.
class RunPlacer {
public:
    // Takes effect at the next place(), so several context rows in succession start one run.
    void newRun() { m_newRun = true; }
    std::int64_t place(std::int64_t sinceStart, std::int64_t wallMs)
    {
        // Milliseconds that fall back start a new run even without a context row. The gap is the
        // wall clock's, but at least 1 ms in case the clock was set back. After a row at 5000 with
        // wall time 100000, a new run's row at 20 with wall time 160000 gets the offset 64980 and
        // is placed at 65000. The very first row has none before it and keeps offset 0.
        if (m_last && (m_newRun || sinceStart < m_last->sinceStart))
            m_offset = m_last->ms + std::max<std::int64_t>(1, wallMs - m_last->wallMs) - sinceStart;
        m_newRun = false;
        m_last = Row{sinceStart, wallMs, m_offset + sinceStart};
        return m_last->ms;
    }

private:
    struct Row {
        std::int64_t sinceStart, wallMs, ms;
    };
    std::optional<Row> m_last;
    std::int64_t m_offset = 0;
    bool m_newRun = false;
};

SessionLogError badLine(std::size_t line, const std::string &reason)
{
    return {line, fillIn(text::kBadLogLine, {std::to_string(line), reason})};
}

} // namespace

std::optional<std::int64_t> epochMsOfIsoDateTime(std::string_view text)
{
    // 2026-12-31T11:02:03.456+08:00
    constexpr std::string_view layout = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
    // The exact length comes first: the fixed positions read below then all lie within the text.
    if (text.size() != layout.size())
        return std::nullopt;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        const bool fits = layout[i] == 'd' ? digit
            : layout[i] == '+'             ? text[i] == '+' || text[i] == '-'
                                           : text[i] == layout[i];
        if (!fits)
            return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        int value = 0;
        std::from_chars(text.data() + at, text.data() + at + length, value);
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2), ms = number(20, 3);
    const int offset = (number(24, 2) * 60 + number(27, 2)) * (text[23] == '-' ? -1 : 1);
    constexpr int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it serves as an index into kDaysIn. Second 60 passes, as a leap
    // second is written, and lands on the next minute's start.
    if (month < 1 || month > 12 || day < 1 || day > kDaysIn[month - 1] || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // Subtracting the offset leads to UTC: 11:02 at +08:00 is 03:02.
    const std::int64_t minutes = (daysFromCivil(year, month, day) * 24 + hour) * 60 + minute - offset;
    return (minutes * 60 + second) * 1000 + ms;
}

std::variant<SessionLogHistory, SessionLogError> readSessionLog(std::string_view content)
{
    std::size_t pos = 0, line = 1;
    std::size_t fieldCount = 0;
    std::optional<std::array<std::size_t, kColumns>> columns;
    while (!columns && pos < content.size()) {
        // A last line without LF gives npos, which min turns into the content's size. pos may then
        // end one past it, which the loop conditions take as the end.
        const std::size_t end = std::min(content.find('\n', pos), content.size());
        columns = columnsOf(content.substr(pos, end - pos), fieldCount);
        pos = end + 1;
        ++line;
    }
    if (!columns)
        return SessionLogError{0, fillIn(text::kNoLogHeader, {text::kSessionLogHeader})};

    SessionLogHistory history;
    RunPlacer runs;
    std::vector<std::string> fields;
    while (pos < content.size()) {
        // readRecord() moves line on, over several lines for a quoted field; an error names the
        // line where the record starts.
        const std::size_t rowLine = line;
        // A blank line would read as a record of one empty field and fail the checks below.
        if (content[pos] == '\r' || content[pos] == '\n') {
            pos = std::min(content.find('\n', pos), content.size()) + 1;
            ++line;
            continue;
        }
        if (!readRecord(content, pos, line, fields))
            return badLine(rowLine, text::kLogOpenQuote);
        // Tested before the field count, so a context row may have any number of fields.
        if (fields.front().starts_with(kContextRowMark)) {
            runs.newRun();
            continue;
        }
        // field() below indexes the record by the header's columns without a check, so the count
        // has to be right first.
        if (fields.size() != fieldCount)
            return badLine(rowLine,
                           fillIn(text::kLogFieldCount, {std::to_string(fields.size()), std::to_string(fieldCount)}));
        const auto field = [&](Column column) -> const std::string & { return fields[(*columns)[column]]; };
        const auto wallMs = epochMsOfIsoDateTime(field(kTime));
        if (!wallMs)
            return badLine(rowLine, fillIn(text::kLogBadTime, {field(kTime)}));
        std::int64_t sinceStart = 0;
        if (!readInteger(field(kSinceStart), sinceStart) || sinceStart < -kMaxMilliseconds
            || sinceStart > kMaxMilliseconds)
            return badLine(rowLine, fillIn(text::kLogBadMilliseconds, {field(kSinceStart)}));
        const auto verdict = verdictNamed(field(kVerdict));
        if (!verdict)
            return badLine(rowLine, fillIn(text::kLogBadVerdict, {field(kVerdict)}));
        Exchange exchange;
        exchange.verdict = *verdict;
        std::int64_t responseMs = 0;
        if (const std::string &text = field(kResponseTime); !text.empty()) {
            // As the log writes it: digits and a decimal point.
            const auto ms = text.find_first_not_of("0123456789.") == std::string::npos ? readNumber(text)
                                                                                       : std::nullopt;
            // The characters let through leave no room for a minus sign, so only the upper bound
            // is tested.
            if (!ms || *ms > kMaxMilliseconds)
                return badLine(rowLine, fillIn(text::kLogBadResponseTime, {text}));
            exchange.responseTime = std::chrono::nanoseconds(std::llround(*ms * 1e6));
            responseMs = std::llround(*ms);
        }

        // Finder rows are placed too, before they are left out below: a new run that starts with
        // one is still noticed, and the next row is measured from it.
        const std::int64_t ms = runs.place(sinceStart, *wallMs);
        if (std::abs(ms) > kMaxPlacedMs)
            return badLine(rowLine, text::kLogTimeOutOfRange);
        // Another tool's probes on a line of its own: not the window's exchanges.
        if (field(kKind).starts_with(text::kFinderRowMark))
            continue;
        ++history.rows;
        if (exchange.asked())
            ++history.requests;
        else
            ++history.lateReplies;
        history.quality.add(exchange);
        // The row's times are those of the request; the response time moves the reading to when
        // its reply came, on both axes. Without a response time it stays at the request.
        if (const auto ppm = readingOf(field(kKind), *verdict, field(kValue)))
            history.trend.add(ms + responseMs, *wallMs + responseMs, *ppm);
    }
    return history;
}

} // namespace co2
