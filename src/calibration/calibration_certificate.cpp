/*
 * Turns a calibration record into the HTML text and trend image of a certificate, and supplies the
 * wording for verdicts, kinds and register values that the calibration dialog shows as well. The
 * builder goes through the record section by section, while small helpers make rows and then
 * tables from plain text. No state is kept between calls. Plain text is escaped once, at the point
 * where it enters the markup, so a new section has to keep to the same rule.
 */
#include "calibration/calibration_certificate.h"

#include "core/texts.h"
#include "report/report_plot.h"

#include <cmath>

namespace co2 {

namespace {

// Links the img tag to the picture: the tag's src and the image's name in the document have to be
// this same string.
constexpr char kPlotName[] = "trend";
constexpr int kPlotWidth = 640, kPlotHeight = 240;

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

// Fixed notation with one decimal by default, so 1012.34 becomes 1012.3. It adds no unit, which is
// why percentages, temperature and humidity go through it too.
QString ppm(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

// The row indexes the names directly and must be 0, 1 or 2. The order is the same as in the
// dialog's row list.
QString rowName(int row)
{
    const char *const names[] = {text::kScalingRow, text::kZeroRow, text::kMinimumRow};
    return tr8(names[row]);
}

// Cuts to whole seconds and does not roll minutes over into hours: 125900 ms gives 2:05, one hour
// gives 60:00.
QString duration(std::chrono::milliseconds time)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Both texts go in with a single arg call, so a "%1" typed into a field such as the site stays as
// typed and is not taken for a placeholder.
QString row(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><th align=\"left\">%1</th><td>%2</td></tr>")
        .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

// The rows must be finished markup with their values already escaped; only the heading is escaped
// here.
QString table(const QString &heading, const QString &rows)
{
    return QStringLiteral(
               "<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">%2</table>")
        .arg(heading.toHtmlEscaped(), rows);
}

// The last figure is the signed deviation from the reference: a mean of 1012 against 1000 gives
// 12.0, a mean of 988 gives -12.0.
QString readingText(const std::optional<RecordedReading> &reading, double reference)
{
    if (!reading)
        return tr8(text::kCertificateNotRecorded);
    return tr8(text::kCertificateReadingValue)
        .arg(ppm(reading->mean), ppm(reading->standardDeviation), duration(reading->stableFor),
             ppm(reading->mean - reference));
}

// A missing figure is shown as unknown, so it cannot be mistaken for a measured 0.
QString optionalFigure(const std::optional<double> &value)
{
    return value ? ppm(*value) : tr8(text::kCalibrationUnknown);
}

} // namespace

// A session that ended without a verdict has its own wording. The empty text at the end is reached
// only by a value outside the enum.
QString verdictText(const std::optional<CalibrationVerdict> &verdict)
{
    if (!verdict)
        return tr8(text::kCertificateIncomplete);
    switch (*verdict) {
    case CalibrationVerdict::pass: return tr8(text::kCalibrationPass);
    case CalibrationVerdict::fail: return tr8(text::kCalibrationFail);
    case CalibrationVerdict::writeFailed: return tr8(text::kCalibrationWriteFailed);
    }
    return {};
}

QString calibrationKindText(CalibrationKind kind)
{
    switch (kind) {
    case CalibrationKind::check: return tr8(text::kCalibrationCheck);
    case CalibrationKind::span: return tr8(text::kCalibrationSpan);
    case CalibrationKind::parameterChange: return tr8(text::kCalibrationParameterChange);
    }
    return {};
}

// Two cases end in the no-reading mark: no value at all, and a value that parameterText() has no
// text for in this row.
QString registerText(int row, const std::optional<int> &value)
{
    const auto shown = value ? parameterText(row, *value) : std::nullopt;
    return shown ? QString::fromStdString(*shown) : tr8(text::kCalibrationNoReading);
}

// Uses the start of the session, not the time of saving, so the same record passes the same parts
// each time.
QString certificateFileStem(const CalibrationRecord &record)
{
    return reportFileStem({record.deviceText, QString::number(record.setup.address)}, record.startedAt);
}

ReportDocument calibrationCertificate(const CalibrationRecord &record)
{
    const CalibrationSetup &setup = record.setup;
    const QString title = tr8(text::kCertificateTitle);
    QString html = QStringLiteral("<h1>%1</h1>").arg(title.toHtmlEscaped());
    html += QStringLiteral("<h2>%1</h2>")
                .arg(tr8(text::kCertificateVerdictLine).arg(verdictText(record.verdict)).toHtmlEscaped());

    const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    html += table(tr8(text::kCertificateDevice),
                  row(tr8(text::kCertificateDeviceText), record.deviceText)
                      + row(tr8(text::kCalibrationAddress), QString::number(setup.address))
                      + row(tr8(text::kCertificateKind), calibrationKindText(setup.kind))
                      + row(tr8(text::kCertificateDate),
                            record.startedAt.toString(dateFormat) + QStringLiteral(" - ")
                                + record.endedAt.toString(dateFormat))
                      + row(tr8(text::kCalibrationTechnician), setup.technician)
                      + row(tr8(text::kCalibrationSite), setup.site));

    const ReferenceStandard &reference = setup.reference;
    html += table(tr8(text::kCalibrationReferenceFrame),
                  row(tr8(text::kCalibrationReferenceValue), ppm(setup.referencePpm))
                      + row(tr8(text::kCalibrationReferenceKind),
                            tr8(reference.kind == ReferenceKind::gasCylinder ? text::kCalibrationGasCylinder
                                                                             : text::kCalibrationReferenceInstrument))
                      + row(tr8(text::kCalibrationModel), reference.model)
                      + row(tr8(text::kCalibrationSerialNumber), reference.serialNumber)
                      + row(tr8(text::kCalibrationCertificateNumber), reference.certificateNumber)
                      + row(tr8(text::kCalibrationUncertainty), ppm(reference.uncertaintyPpm)));

    html += table(tr8(text::kCertificateConditions),
                  row(tr8(text::kCalibrationTemperature), optionalFigure(setup.temperatureC))
                      + row(tr8(text::kCalibrationHumidity), optionalFigure(setup.humidityPercent)));

    const StabilityLimits &stability = setup.stability;
    // Prints the limits this session was judged by. The relative tolerance is held as a fraction
    // and shown in percent, 0.05 as 5.0; the figure after it is the tolerance that results at this
    // session's reference value.
    html += table(tr8(text::kCertificateRules),
                  row(tr8(text::kCalibrationStability),
                      tr8(text::kCertificateStabilityRule)
                          .arg(ppm(stability.maxStandardDeviation.value_or(0)), ppm(stability.maxSlopePerMinute))
                          .arg(stability.minimumTime.count()))
                      + row(tr8(text::kCalibrationToleranceAbsolute),
                            tr8(text::kCertificateToleranceRule)
                                .arg(ppm(setup.tolerance.absolutePpm), ppm(setup.tolerance.relative * 100),
                                     ppm(setup.tolerance.of(setup.referencePpm)))));

    // A check adjusts nothing and so gets no as-left line. For the other kinds the line is kept
    // even without a reading and then says that none was recorded.
    QString results = row(tr8(text::kCertificateAsFound), readingText(record.asFound, setup.referencePpm));
    if (setup.kind != CalibrationKind::check)
        results += row(tr8(text::kCertificateAsLeft), readingText(record.asLeft, setup.referencePpm));
    html += table(tr8(text::kCertificateResults), results);

    QString registers = QStringLiteral("<tr><th></th><th>%1</th><th>%2</th></tr>")
                            .arg(tr8(text::kCertificateBefore).toHtmlEscaped(),
                                 tr8(text::kCertificateAfter).toHtmlEscaped());
    // A further parameter row would need a name in rowName() as well, since r indexes that list
    // too.
    for (int r = 0; r < kParameterRows; ++r)
        registers += QStringLiteral("<tr><th align=\"left\">%1</th><td>%2</td><td>%3</td></tr>")
                         .arg(rowName(r).toHtmlEscaped(), registerText(r, record.registersBefore[r]).toHtmlEscaped(),
                              registerText(r, record.registersAfter[r]).toHtmlEscaped());
    html += table(tr8(text::kCertificateRegisters), registers);

    // Without changes the whole table is left out instead of being printed empty.
    if (!record.changes.empty()) {
        QString changes;
        for (const RegisterChange &change : record.changes) {
            // A missing read-back gets its own wording, so that a written but unconfirmed value
            // stands out from the plain no-reading mark.
            const QString readBack = change.readBack ? registerText(change.row, change.readBack)
                                                     : tr8(text::kCertificateNoReadBack);
            // A restore names the value put back and its read-back; an ordinary change also names
            // the value it replaced.
            const QString line = change.restore
                ? tr8(text::kCertificateRestore)
                      .arg(rowName(change.row), registerText(change.row, change.written), readBack)
                : tr8(text::kCertificateChange)
                      .arg(rowName(change.row), registerText(change.row, change.before),
                           registerText(change.row, change.written), readBack);
            // The parts of the line are still plain text and are escaped here together; escaping
            // them earlier as well would show entities in the print.
            changes += QStringLiteral("<tr><td>%1</td></tr>").arg(line.toHtmlEscaped());
        }
        html += table(tr8(text::kCertificateChanges), changes);
    }

    ReportPlot plot{tr8(text::kPpmUnit), {{QString(), QColor(0x20, 0x60, 0xc0), record.trend}}, {}};
    // Shades none, one or two stretches, depending on which readings were recorded. Their seconds
    // must count from the same zero as the trend's points.
    for (const auto &reading : {record.asFound, record.asLeft})
        if (reading)
            plot.stretches.push_back({reading->fromSeconds, reading->toSeconds});
    html += QStringLiteral("<h3>%1</h3><p><img src=\"%2\" width=\"%3\"></p>")
                .arg(tr8(text::kCertificateTrend).toHtmlEscaped(), QLatin1String(kPlotName))
                .arg(kPlotWidth);
    return {title, html, {{QLatin1String(kPlotName), renderReportPlot(plot, QSize(kPlotWidth, kPlotHeight))}}};
}

} // namespace co2
