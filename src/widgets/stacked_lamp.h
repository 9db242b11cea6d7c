#pragma once
// One of the lamps stacked in a picture box: a round lamp of its colour, its picture scaled to
// the lamp's size. Each lamp draws over its whole rectangle what the stack shows there: the box's
// background, then every lamp from the bottom up as a label draws its picture. Being opaque, the
// lamp brought to the front (raise()) repaints alone, not the box and the lamps beneath it.

#include <QLabel>
#include <QPixmap>

namespace co2 {

class StackedLamp final : public QLabel {
public:
    StackedLamp(QWidget *stack, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawPicture(QPainter &painter, QPoint offset) const;

    mutable QPixmap m_scaled;
    mutable qint64 m_scaledFrom = 0;
};

} // namespace co2
