#pragma once
// The commissioning report of the bus table: the site and the line, then one row per sensor with
// the figures the table shows over its span, the calibration parameters read for the report and a
// small trend plot, a summary line (how many sensors, how many ok, which failed and why) and room
// for a signature.

#include "bus/bus_parameter_reader.h"
#include "report/report_document.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace co2 {

class BusTableModel;

struct BusReportHeader {
    QString site, technician, port, lineSettings;
    QDateTime date;
};

// Why a sensor is not ok, in the order the summary names them; none for an ok one: a reading in
// the span, stable, every parameter read, an error rate no more than maxErrorRate.
QStringList busSensorFailures(const BusTableModel &table, std::size_t position, const BusParameters &parameters,
                              double maxErrorRate);

// parameters: by row position of the table.
ReportDocument busReport(const BusReportHeader &header, const BusTableModel &table,
                         const std::vector<BusParameters> &parameters);

} // namespace co2
