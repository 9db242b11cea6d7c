/*
 * Serves a group box's repaints from an image of its finished drawing. A paint event that finds no
 * fitting copy lets the group box draw itself and queues the making of one. Changes of the copy go
 * through keepLook, which also switches the covering controls between opaque and see-through.
 */
#include "widgets/still_frame.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace co2 {

void StillFrame::coverWith(QWidget *control)
{
    m_covers.append(control);
}

void StillFrame::drawPart(QPainter &painter, const QRect &area) const
{
    const QImage look = lookFits(painter) ? m_look : styleDrawn(formatOf(painter), ratioOf(painter));
    const qreal ratio = look.devicePixelRatio();
    // The source rectangle is in image pixels: an area at (10, 20) of 30 by 40 is read at ratio 2
    // from (20, 40), 60 by 80.
    painter.drawImage(QRectF(QPointF(), area.size()), look,
                      QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

void StillFrame::changeEvent(QEvent *event)
{
    keepLook(QImage());
    QGroupBox::changeEvent(event);
}

void StillFrame::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_copying || !lookFits(painter)) {
        const QImage::Format format = formatOf(painter);
        const qreal ratio = ratioOf(painter);
        // This painter must end before the group box opens its own on the same widget; the format
        // and ratio are read first because they come from its paint engine.
        painter.end();
        QGroupBox::paintEvent(event);
        if (!m_copying)
            QMetaObject::invokeMethod(
                this, [this, format, ratio] { keepLook(drawnLook(format, ratio)); }, Qt::QueuedConnection);
        return;
    }
    painter.drawImage(0, 0, m_look);
}

// The copy is made in the pixel format of what it is drawn onto, by the same drawing as the
// frame's own, so drawing it gives exactly the same pixels.
QImage::Format StillFrame::formatOf(const QPainter &painter) const
{
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    return target && target->devType() == QInternal::Image ? static_cast<const QImage *>(target)->format()
                                                           : QImage::Format_ARGB32_Premultiplied;
}

qreal StillFrame::ratioOf(const QPainter &painter) const
{
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    return target ? target->devicePixelRatio() : devicePixelRatioF();
}

bool StillFrame::lookFits(const QPainter &painter) const
{
    // A new size or title does not come through changeEvent, so both are compared here to keep a
    // stale copy from being drawn.
    return !m_look.isNull() && m_look.format() == formatOf(painter) && m_look.devicePixelRatio() == ratioOf(painter)
        && m_look.deviceIndependentSize() == QSizeF(size()) && m_lookTitle == title();
}

// Outside the frame's own paint event: drawing a widget from inside it is refused.
QImage StillFrame::drawnLook(QImage::Format format, qreal ratio)
{
    QImage look(size() * ratio, format);
    look.setDevicePixelRatio(ratio);
    // render() comes back through paintEvent; the flag makes that pass draw by the style, not from
    // the old copy, and stops it from queueing yet another copy.
    m_copying = true;
    render(&look, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    m_copying = false;
    return look;
}

QImage StillFrame::styleDrawn(QImage::Format format, qreal ratio) const
{
    QImage look(size() * ratio, format);
    look.setDevicePixelRatio(ratio);
    QPainter painter(&look);
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // as a widget's painter scales the style's pixmaps
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setFont(font());
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    return look;
}

void StillFrame::keepLook(const QImage &look)
{
    m_look = look;
    m_lookTitle = title();
    for (QWidget *control : std::as_const(m_covers))
        control->setAttribute(Qt::WA_OpaquePaintEvent, !look.isNull());
}

} // namespace co2
