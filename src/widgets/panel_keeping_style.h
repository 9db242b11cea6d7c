#pragma once
// A text box whose text changes with every exchange, and so repaints: drawing its panel (border,
// shading, background) costs the style far more than its text. The box's style keeps what the
// panel drawing made of the pixels under it, and while the box's look and those pixels stay the
// same, the panel is drawn by putting back that result; never while the style fades the box from
// one look into another.

#include <QImage>
#include <QProxyStyle>
#include <QStyleOption>

#include <optional>

namespace co2 {

class PanelKeepingStyle final : public QProxyStyle {
public:
    // The style of box from now on, owned by it; on the application's style.
    explicit PanelKeepingStyle(QWidget *box);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;

private:
    struct Look {
        State state;
        Qt::LayoutDirection direction;
        QSize size;
        qint64 palette;
        int lineWidth, midLineWidth;
        QStyleOptionFrame::FrameFeatures features;
        QTransform transform;
        QImage::Format format;
        const QStyle *base;
        bool operator==(const Look &) const = default;
    };

    bool sameUnder(const QImage &image, const QRect &area) const;

    mutable std::optional<Look> m_look;
    mutable QImage m_under, m_drawn;
};

} // namespace co2
