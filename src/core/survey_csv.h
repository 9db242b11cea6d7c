#pragma once
// The bus survey as a CSV table, with the session log's conventions: quoted fields, formula-like
// texts kept as text, numbers with a decimal point whatever the locale, CRLF line ends; the file
// starts with kUtf8ByteOrderMark.

#include "core/survey_result.h"

#include <string>
#include <string_view>

namespace co2 {

std::string surveyCsvHeader();
// deviceText: the row's device text as the caller's code page decodes it (empty when none).
std::string surveyCsvRow(const SurveyRow &row, std::string_view deviceText);
// The row's error rate in %, one decimal; empty where nothing answered (no device, no rate).
std::string errorRateCell(const SurveyRow &row);

} // namespace co2
