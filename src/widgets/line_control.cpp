/*
 * Sizes the widget to span both end points inclusively: a horizontal line from x 5 to 20 gets 16
 * by 1 pixels.
 */
#include "widgets/line_control.h"

#include <QPainter>

namespace co2 {

LineControl::LineControl(QWidget *parent, QPoint from, QPoint to) : QWidget(parent), m_from(from), m_to(to)
{
    setGeometry(QRect(QPoint(qMin(from.x(), to.x()), qMin(from.y(), to.y())),
                      QPoint(qMax(from.x(), to.x()), qMax(from.y(), to.y()))));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Turns container coordinates into the widget's own.
    painter.drawLine(m_from - pos(), m_to - pos());
}

} // namespace co2
