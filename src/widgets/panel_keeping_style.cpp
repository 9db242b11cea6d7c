#include "widgets/panel_keeping_style.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstring>

namespace co2 {

namespace {

// The Windows styles fade a box from one look into the next (into and out of hover) by an
// animation they make a child of the box: until it is gone, each panel is another step of it.
bool fading(const QStyleOption *option)
{
    return option->styleObject
        && option->styleObject->findChild<QAbstractAnimation *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

PanelKeepingStyle::PanelKeepingStyle(QWidget *box) : QProxyStyle(QApplication::style()->name())
{
    setParent(box);
    box->setStyle(this);
}

void PanelKeepingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    const auto *panel = qstyleoption_cast<const QStyleOptionFrame *>(option);
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *target = engine ? engine->paintDevice() : nullptr;
    if (element != PE_PanelLineEdit || !panel || !target || target->devType() != QInternal::Image
        || painter->hasClipping() || fading(option)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto &image = *static_cast<const QImage *>(target);
    const QTransform transform = painter->deviceTransform();
    const QRect area = transform.mapRect(QRectF(option->rect)).toRect();
    const Look look{option->state,    option->direction,   option->rect.size(), option->palette.cacheKey(),
                    panel->lineWidth, panel->midLineWidth, panel->features,     transform,
                    image.format(),   baseStyle()};
    // Only a panel drawn whole, onto whole device pixels, can be put back whole.
    const QRegion clip = engine->systemClip();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22()
        || transform.dx() != std::round(transform.dx()) || transform.dy() != std::round(transform.dy())
        || !image.rect().contains(area) || (!clip.isEmpty() && !clip.contains(area))) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (look == m_look && sameUnder(image, area)) {
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(QPointF(option->rect.topLeft()), m_drawn);
        painter->restore();
        return;
    }
    const QImage under = image.copy(area);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (fading(option)) // begun by this drawing, which drew the fade's first step
        return;
    m_under = under;
    m_drawn = image.copy(area);
    m_drawn.setDevicePixelRatio(transform.m11());
    m_look = look;
}

bool PanelKeepingStyle::sameUnder(const QImage &image, const QRect &area) const
{
    const qsizetype bytes = qsizetype(area.width()) * image.depth() / 8;
    const qsizetype offset = qsizetype(area.x()) * image.depth() / 8;
    for (int y = 0; y < area.height(); ++y) {
        if (std::memcmp(image.constScanLine(area.y() + y) + offset, m_under.constScanLine(y), bytes) != 0)
            return false;
    }
    return true;
}

} // namespace co2
