#pragma once
// The certificate of a calibration session: everything the record holds, as one HTML text with
// the session's trend (the stable stretches shaded), for writeReportPdf / writeReportHtml.

#include "calibration/calibration_record.h"
#include "report/report_document.h"

#include <QString>

namespace co2 {

ReportDocument calibrationCertificate(const CalibrationRecord &record);
// The verdict in words: 合格, 不合格, 写入失败, or 未完成 without one.
QString verdictText(const std::optional<CalibrationVerdict> &verdict);
QString calibrationKindText(CalibrationKind kind);
// A register value in its row's form (the window's parameter table), "—" for none.
QString registerText(int row, const std::optional<int> &value);
// The file name without extension: device text, address and the session's start.
QString certificateFileStem(const CalibrationRecord &record);

} // namespace co2
