/*
 * Writes a report as PDF or HTML and builds file names for it. Both writers share fullHtml: the
 * HTML file gets its pictures embedded as base64, while the PDF path leaves the names in place and
 * registers the images as document resources. Both go through QSaveFile, so an existing file at
 * the path stays untouched until commit succeeds.
 */
#include "report/report_document.h"

#include "core/texts.h"
#include "platform/system_error_text.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

namespace co2 {

namespace {

QString fullHtml(const ReportDocument &document, bool embedImages)
{
    QString body = document.html;
    if (embedImages)
        for (const ReportImage &image : document.images) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.image.save(&buffer, "PNG");
            // Only the exact text src="name" in double quotes is matched; a picture referred to in
            // another form keeps its plain name.
            body.replace(QStringLiteral("src=\"%1\"").arg(image.name),
                         QStringLiteral("src=\"data:image/png;base64,%1\"").arg(QString::fromLatin1(png.toBase64())));
        }
    // The two-argument arg() fills both places in one pass, so a %1 or %2 inside the title or body
    // stays as it is. Only the title is escaped; the body is already HTML.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n<body>\n%2\n"
                          "</body></html>\n")
        .arg(document.title.toHtmlEscaped(), body);
}

bool failed(QString *error, const QString &path, const QString &reason)
{
    if (error)
        *error = QString::fromUtf8(text::kReportWriteFailed).arg(path, reason);
    return false;
}

} // namespace

bool writeReportPdf(const ReportDocument &document, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(error, path, fileErrorText(file));
    {
        // The block destroys the writer before commit, so nothing still refers to the file when it
        // is moved into place.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("co2tool"));
        QTextDocument text;
        // The resource URL must equal the src in the HTML, because the document looks pictures up
        // by it.
        for (const ReportImage &image : document.images)
            text.addResource(QTextDocument::ImageResource, QUrl(image.name), image.image);
        text.setHtml(fullHtml(document, false));
        text.print(&writer);
    }
    if (!file.commit())
        return failed(error, path, fileErrorText(file));
    return true;
}

bool writeReportHtml(const ReportDocument &document, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(error, path, fileErrorText(file));
    // The result needs no check here: QSaveFile remembers a write error and commit then fails.
    file.write(fullHtml(document, true).toUtf8());
    if (!file.commit())
        return failed(error, path, fileErrorText(file));
    return true;
}

// The parts "Lab 1/2", " " and ".." at 20:30:15 on 31 December 2026 give "Lab
// 1-2_20261231-203015". A run of unsafe characters becomes one hyphen, and parts left blank or as
// dots are dropped. The time is added last in every case, so the stem is never empty.
QString reportFileStem(const QStringList &parts, const QDateTime &at)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]+"));
    QStringList kept;
    for (const QString &part : parts) {
        const QString clean = QString(part).replace(unsafe, QStringLiteral("-")).trimmed();
        if (!clean.isEmpty() && clean != QStringLiteral(".") && clean != QStringLiteral(".."))
            kept << clean;
    }
    kept << at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return kept.join(QLatin1Char('_'));
}

} // namespace co2
