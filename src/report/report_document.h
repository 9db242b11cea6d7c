#pragma once
// A report or certificate the technician hands over: one HTML text with its pictures, written as
// a PDF on A4 through Qt's own writer and as a self-contained HTML file (the pictures inside).
// Each file is written whole or not at all.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace co2 {

struct ReportImage {
    QString name; // as the HTML refers to it: <img src="name">
    QImage image;
};

struct ReportDocument {
    QString title; // the PDF's title and the HTML page's
    QString html; // the body's content
    std::vector<ReportImage> images;
};

// False with *error saying why (in the tool's words, the system's reason after them).
bool writeReportPdf(const ReportDocument &document, const QString &path, QString *error);
bool writeReportHtml(const ReportDocument &document, const QString &path, QString *error);

// A file name without extension from its parts and the time: "part1_part2_20261231-203015",
// each part stripped of what a file name on Linux or Windows cannot hold.
QString reportFileStem(const QStringList &parts, const QDateTime &at);

} // namespace co2
