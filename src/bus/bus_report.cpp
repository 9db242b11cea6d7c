/*
 * Builds the report as one HTML string plus the rendered plot images it refers to by name.
 * busReport() walks the table once by position: each row gives a line of figures, a plot cell and
 * its failures, and the collected failures and the count of ok sensors make the summary at the
 * end. The figures are worked out with the table's own clock, span and limits or taken from its
 * cell texts, so they follow the window's settings. Labels, device texts and the header's fields
 * pass through escaped() before they enter the markup.
 */
#include "bus/bus_report.h"

#include "bus/bus_table_model.h"
#include "core/texts.h"
#include "report/report_plot.h"

namespace co2 {

namespace {

// A fraction, not a percentage: 0.01 corresponds to 1.0 in the error rate column, which multiplies
// by 100.
constexpr double kMaxErrorRate = 0.01;

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString cell(const QString &text)
{
    return QStringLiteral("<td style=\"white-space:nowrap\">%1</td>").arg(escaped(text));
}

QString headerCell(const char *text)
{
    return QStringLiteral("<th>%1</th>").arg(escaped(fromUtf8(text)));
}

// Times are seconds from the first sample: stamps of 10000, 12000 and 15000 ms plot at 0, 2 and 5.
// A stable row also gets a stretch that ends at the last sample and reaches back by stable.within,
// so 3000 ms there marks 2 to 5. With no samples the plot has an empty series and no stretch.
ReportPlot plotOf(const BusRow &row, const StabilityLimits &limits)
{
    PlotSeries series{QString::number(row.address()), QColor(0x20, 0x60, 0xb0), {}};
    const auto &samples = row.trend().recent();
    const std::int64_t originMs = samples.empty() ? 0 : samples.front().ms;
    for (const TrendSample &sample : samples)
        series.points.emplace_back(double(sample.ms - originMs) / 1000.0, sample.value);
    ReportPlot plot{QStringLiteral("ppm"), {series}, {}};
    if (const Stability stable = row.stability(limits); stable.stable && !samples.empty()) {
        const double last = double(samples.back().ms - originMs) / 1000.0;
        plot.stretches.push_back({last - double(stable.within.count()) / 1000.0, last});
    }
    return plot;
}

} // namespace

QStringList busSensorFailures(const BusTableModel &table, std::size_t position, const BusParameters &parameters,
                              double maxErrorRate)
{
    const BusRow &row = table.row(position);
    const QString address = QString::number(row.address());
    QStringList failures;
    // Stability is judged only when the span has a reading, so a sensor is named for one of these
    // two reasons, not both.
    if (!row.statistics(table.nowMs(), table.span()))
        failures << fromUtf8(text::kReportNoReading).arg(address);
    else if (!row.stability(table.limits()).stable)
        failures << fromUtf8(text::kReportUnstable).arg(address);
    // The limit itself passes: with 0.01, a rate of 0.01 is accepted, while 0.012 fails and is
    // shown as 1.2.
    if (row.errorRate() > maxErrorRate)
        failures << fromUtf8(text::kReportErrors).arg(address, QString::number(row.errorRate() * 100.0, 'f', 1));
    // One missing value is enough, and several still give a single entry.
    if (std::ranges::any_of(parameters, [](const auto &value) { return !value; }))
        failures << fromUtf8(text::kReportNoParameter).arg(address);
    return failures;
}

ReportDocument busReport(const BusReportHeader &header, const BusTableModel &table,
                         const std::vector<BusParameters> &parameters)
{
    ReportDocument document;
    document.title = fromUtf8(text::kReportTitle);
    QString html = QStringLiteral("<h1>%1</h1><table cellpadding=\"3\">").arg(escaped(document.title));
    for (const auto &[caption, value] :
         {std::pair{text::kSiteLabel, header.site}, std::pair{text::kTechnicianLabel, header.technician},
          std::pair{text::kReportDate, header.date.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
          std::pair{text::kReportPort, header.port}, std::pair{text::kReportLine, header.lineSettings}})
        html += QStringLiteral("<tr><th align=\"left\">%1</th>%2</tr>").arg(escaped(fromUtf8(caption)), cell(value));
    html += QStringLiteral("</table><br><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" "
                           "style=\"font-size:8pt\"><tr>");
    for (const char *caption :
         {text::kLabelColumn, text::kAddressColumn, text::kDeviceTextColumn, text::kReportParameters, text::kReportMean,
          text::kReportRange, text::kStabilityColumn, text::kReportErrorRate, text::kReportResponse})
        html += headerCell(caption);
    html += QStringLiteral("</tr>");

    QStringList failed;
    // Table rows for the plots, opened at even positions and closed at odd ones or at the last: of
    // three sensors, 0 opens, 1 closes and 2 does both.
    QString plots;
    int ok = 0;
    for (std::size_t position = 0; position < table.size(); ++position) {
        const BusRow &row = table.row(position);
        // A position beyond the parameters read gets an empty set, which shows as dashes and fails
        // the sensor for a missing parameter, instead of reading past the vector.
        const BusParameters &values = position < parameters.size() ? parameters[position] : BusParameters{};
        QStringList parameterTexts;
        for (const auto &value : values)
            parameterTexts << value.value_or(QStringLiteral("-"));
        const auto figures = row.statistics(table.nowMs(), table.span());
        const QString mean = figures
            ? fromUtf8(text::kReportMeanFigure)
                  .arg(QString::number(figures->mean, 'f', 1), QString::number(figures->standardDeviation, 'f', 1))
            : QString();
        const QString range = figures ? fromUtf8(text::kReportRangeFigure).arg(figures->min).arg(figures->max)
                                      : QString();
        // The same name goes into the img tag below; the two must match for the document to find
        // its plot.
        const QString image = QStringLiteral("trend%1.png").arg(row.address());
        document.images.push_back({image, renderReportPlot(plotOf(row, table.limits()), QSize(240, 100))});
        // The cells must keep the order of the captions above, as nothing but the position ties
        // them together.
        html += QStringLiteral("<tr>") + cell(table.text(position, BusTableModel::label))
            + cell(table.text(position, BusTableModel::address)) + cell(table.text(position, BusTableModel::deviceText))
            + cell(parameterTexts.join(QStringLiteral(" / "))) + cell(mean) + cell(range)
            + cell(table.text(position, BusTableModel::stability))
            + cell(QString::number(row.errorRate() * 100.0, 'f', 1))
            + cell(table.text(position, BusTableModel::median) + QStringLiteral(" / ")
                   + table.text(position, BusTableModel::p95))
            + QStringLiteral("</tr>");
        // Two plots a line, each under its label and address.
        plots += QStringLiteral("%1<td>%2 (%3)<br><img src=\"%4\" width=\"240\" height=\"100\"></td>%5")
                     .arg(position % 2 == 0 ? QStringLiteral("<tr>") : QString(),
                          escaped(table.text(position, BusTableModel::label)),
                          table.text(position, BusTableModel::address), image,
                          position % 2 == 1 || position + 1 == table.size() ? QStringLiteral("</tr>") : QString());
        const QStringList failures = busSensorFailures(table, position, values, kMaxErrorRate);
        if (failures.isEmpty())
            ++ok;
        // A sensor can add several entries here, so ok sensors are counted on their own and not
        // worked out from the length of this list.
        failed << failures;
    }
    html += QStringLiteral("</table><h3>%1</h3><table cellpadding=\"4\" style=\"font-size:8pt\">%2</table>")
                .arg(escaped(fromUtf8(text::kReportTrend)), plots);
    html += QStringLiteral("<p>%1</p>")
                .arg(escaped(
                    fromUtf8(text::kReportSummary)
                        .arg(table.size())
                        .arg(ok)
                        .arg(failed.isEmpty()
                                 ? QString()
                                 : fromUtf8(text::kReportFailed).arg(failed.join(fromUtf8(text::kRateSeparator))))));
    html += QStringLiteral("<br><br><p>%1 ________________________</p>").arg(escaped(fromUtf8(text::kReportSignature)));
    document.html = html;
    return document;
}

} // namespace co2
