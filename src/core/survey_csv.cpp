/*
 * Renders survey rows as CSV lines of seven fields, where an absent value leaves its field empty
 * so that the columns stay in place.
 */
#include "core/survey_csv.h"

#include "core/convert.h"
#include "core/session_log_format.h"
#include "core/texts.h"

namespace co2 {

namespace {

std::string timeText(const std::optional<std::chrono::microseconds> &time)
{
    return time ? millisecondsText(*time) : std::string{};
}

} // namespace

std::string surveyCsvHeader()
{
    return std::string(text::kSurveyCsvHeader) + "\r\n";
}

std::string errorRateCell(const SurveyRow &row)
{
    // Without the silent test, an address whose probes all went unanswered would show 100.0.
    if (row.probes == 0 || row.state == AddressState::silent)
        return {};
    return formatFixed(100.0 * row.errorRate(), 1);
}

std::string surveyCsvRow(const SurveyRow &row, std::string_view deviceText)
{
    std::string line = plainInteger(row.address);
    // Only the device text goes through csvField; the other fields are joined as they are, so none
    // may hold a comma or a quote.
    for (const std::string &field :
         {std::string(addressStateText(row.state)), row.reading ? plainInteger(*row.reading) : std::string{},
          csvField(deviceText), timeText(row.medianResponse), timeText(row.worstResponse), errorRateCell(row)})
        line += ',' + field;
    return line + "\r\n";
}

} // namespace co2
