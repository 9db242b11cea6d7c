#pragma once
// What a control looks like, drawn alone or as the screen shows it, for the tests of controls that
// must look exactly as Qt's own.

#include <QEvent>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace co2::test {

// Two pictures next to each other on white, for a before-and-after screenshot.
inline QImage sideBySide(const QImage &left, const QImage &right)
{
    constexpr int kGap = 16;
    QImage both(left.width() + kGap + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + kGap, 0, right);
    return both;
}

// Counts the group boxes the style draws.
struct GroupBoxDrawings : QProxyStyle {
    int drawn = 0;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control == CC_GroupBox)
            ++const_cast<GroupBoxDrawings *>(this)->drawn;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

// Counts the paint events of the widgets it filters.
struct PaintCounter : QObject {
    QMap<QObject *, int> paints;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

// Counts the text box panels the style draws.
struct PanelDrawings : QProxyStyle {
    using QProxyStyle::QProxyStyle;
    int drawn = 0;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelLineEdit)
            ++const_cast<PanelDrawings *>(this)->drawn;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// A control drawn on its own, with its background (and children if asked), in device pixels of
// the ratio, over transparent pixels.
inline QImage drawnAlone(QWidget *control, qreal ratio = 1, QWidget::RenderFlags flags = QWidget::DrawWindowBackground)
{
    QImage image(control->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    control->render(&image, QPoint(), QRegion(), flags);
    return image;
}

// What the screen shows of a control, where the platform keeps it in device pixels (the offscreen
// platform scaled by QT_SCALE_FACTOR keeps a copy in logical pixels only: then a null image).
inline QImage onScreen(const QWidget *control)
{
    const QWidget *window = control->window();
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage();
    const qreal ratio = window->devicePixelRatio();
    if (whole.width() != qRound(window->width() * ratio))
        return QImage();
    const QRect area(control->mapTo(window, QPoint()), control->size());
    return whole.copy(QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect());
}

} // namespace co2::test
