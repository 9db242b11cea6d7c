#pragma once
// A frame with controls in it that change with every exchange, or with the text box that has the
// keyboard focus when the window opens (its blinking caret): each change repaints the frame
// behind the control, so the frame keeps what the style drew (caption, border, shading) and
// repaints from that copy. The copy is drawn again when the frame's look can have changed.

#include <QGroupBox>
#include <QImage>
#include <QList>

namespace co2 {

class StillFrame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // A control laid over the frame that draws, under its own drawing, the part of the frame it
    // covers (drawPart): opaque once the frame has its copy, so that a change of the control
    // repaints the control alone; see-through before, as the frame is then drawn by the style anyway.
    void coverWith(QWidget *control);

    // The frame's part under area (in the frame's coordinates), as the frame draws it, onto a
    // painter whose origin is area's top left: from the copy, or where that does not fit the
    // painter's device, from the frame drawn as it draws itself in the device's format (the frame
    // may be being drawn itself, so not through render()).
    void drawPart(QPainter &painter, const QRect &area) const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage::Format formatOf(const QPainter &painter) const;
    qreal ratioOf(const QPainter &painter) const;
    bool lookFits(const QPainter &painter) const;
    QImage drawnLook(QImage::Format format, qreal ratio);
    QImage styleDrawn(QImage::Format format, qreal ratio) const;
    void keepLook(const QImage &look);

    QImage m_look;
    QString m_lookTitle;
    bool m_copying = false;
    QList<QWidget *> m_covers;
};

} // namespace co2
