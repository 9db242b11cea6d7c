/*
 * Paints a short run of digits from glyphs cached for the current font and hands other text to
 * QLabel. The first paint after construction or a font change fills the cache; a failed layout is
 * remembered too, so it is not retried at every paint.
 */
#include "widgets/counter_label.h"

#include "widgets/still_frame.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace co2 {

void CounterLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_laidOut = false;
    QLabel::changeEvent(event);
}

void CounterLabel::paintEvent(QPaintEvent *event)
{
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        if (const auto *frame = dynamic_cast<const StillFrame *>(parentWidget())) {
            // This painter must end with its block, before QLabel or the code below opens another
            // on the label.
            QPainter under(this);
            frame->drawPart(under, geometry());
        }
    }
    const QString number = text();
    const bool digitsOnly = !number.isEmpty() && number.size() <= kMaxDigits
        && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!m_laidOut) {
        m_digits = layDigitsOut(font());
        m_laidOut = true;
    }
    // The glyph path handles only centred text without margin or indent.
    if (!digitsOnly || !m_digits || alignment() != Qt::AlignCenter || margin() != 0 || indent() > 0) {
        QLabel::paintEvent(event);
        return;
    }
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal advance = 0;
    for (const QChar c : number) {
        const int digit = c.unicode() - u'0';
        glyphs.append(m_digits->glyphs[digit]);
        positions.append(QPointF(advance, 0));
        advance += m_digits->advances[digit];
    }
    QGlyphRun run;
    run.setRawFont(m_digits->font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const QRectF area = contentsRect();
    // A glyph run is placed by its baseline, hence the ascent: in an area 20 high from y 0,
    // lineHeight 16 and ascent 12 give 2 + 12 = 14.
    const QPointF origin(area.x() + (area.width() - advance) / 2,
                         area.y() + (area.height() - m_digits->lineHeight) / 2 + m_digits->ascent);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawGlyphRun(origin, run);
}

std::optional<CounterLabel::Digits> CounterLabel::layDigitsOut(const QFont &font)
{
    QTextLayout layout(QStringLiteral("0123456789"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // One raw font must supply exactly ten glyphs, or index i would not stand for digit i.
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 10)
        return std::nullopt;
    // As a label lays out one line: its height unrounded, ascent plus descent.
    Digits digits{runs.front().rawFont(), {}, {}, line.ascent(), line.ascent() + line.descent()};
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> advances = digits.font.advancesForGlyphIndexes(glyphs);
    for (int i = 0; i < 10; ++i) {
        digits.glyphs[i] = glyphs[i];
        digits.advances[i] = advances[i].x();
    }
    return digits;
}

} // namespace co2
