#pragma once
// A straight line between two points given relative to its container, laid over the controls
// there and leaving their clicks to them.

#include <QWidget>

namespace co2 {

class LineControl final : public QWidget {
public:
    LineControl(QWidget *parent, QPoint from, QPoint to);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from, m_to;
};

} // namespace co2
