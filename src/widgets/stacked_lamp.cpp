/*
 * Paints a lamp as the whole stack looks within its rectangle, leaving no pixel to the parent. The
 * constructor renders one small picture in the lamp's colour. paintEvent then has each shown lamp
 * that overlaps, itself included, draw through drawPicture, which keeps the scaled picture in the
 * lamp it belongs to.
 */
#include "widgets/stacked_lamp.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace co2 {
namespace {

// A filled circle with a darker rim and a small highlight at the upper left.
QPixmap lampPicture(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(170), 1.5));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(4, 3.5, 4, 3));
    return picture;
}

} // namespace

StackedLamp::StackedLamp(QWidget *stack, const QColor &colour) : QLabel(stack)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPixmap(lampPicture(colour));
    setScaledContents(true);
}

void StackedLamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QWidget *stack = parentWidget();
    painter.fillRect(rect(), stack->palette().brush(stack->backgroundRole()));
    for (QObject *child : stack->children()) { // from the bottom of the stack up
        const auto *lamp = dynamic_cast<StackedLamp *>(child);
        // A lamp at (30, 10) drawn by one at (20, 10) lands at offset (10, 0) in the painter's
        // coordinates.
        if (lamp && !lamp->isHidden() && lamp->geometry().intersects(geometry()))
            lamp->drawPicture(painter, lamp->pos() - pos());
    }
}

// As a label with scaled contents draws its picture: scaled to its contents' device pixels.
void StackedLamp::drawPicture(QPainter &painter, QPoint offset) const
{
    const QRect area = contentsRect().translated(offset);
    const qreal ratio = devicePixelRatio();
    const QSize size = area.size() * ratio;
    // Smooth scaling is costly, so it is done again only for another size in device pixels or
    // another pixmap: an area of 20 by 20 at ratio 1.5 needs 30 by 30.
    if (m_scaled.size() != size || m_scaledFrom != pixmap().cacheKey()) {
        m_scaled = pixmap().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
        m_scaledFrom = pixmap().cacheKey();
    }
    QPixmap shown = m_scaled;
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        shown = style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
    }
    painter.drawPixmap(area.x(), area.y(), shown, 0, 0, qRound(area.width() * ratio), qRound(area.height() * ratio));
}

} // namespace co2
