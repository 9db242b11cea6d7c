#pragma once
// A bus survey saved as the baseline of later ones: a JSON document with the site, port, rate,
// date and technician and one row per address, written through QSaveFile (all or nothing).

#include "core/survey_result.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace co2 {

struct SurveyRecord {
    QString site, technician;
    int port = 0;
    std::int32_t baud = 0;
    QDateTime date;
    std::vector<SurveyRow> rows;
};

bool saveSurveyRecord(const QString &path, const SurveyRecord &record);
// Nothing when the file cannot be read or is no survey.
std::optional<SurveyRecord> loadSurveyRecord(const QString &path);

} // namespace co2
