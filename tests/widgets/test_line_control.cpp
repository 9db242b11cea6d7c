/*
 * Checks that a LineControl looks like a line painted straight onto its container and lets the
 * mouse through to what it covers. The drawing test renders the container off screen and compares
 * it with a picture painted by QPainter, while the click test needs a window that is really shown.
 */
#include "widgets/line_control.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace co2;

class LineControlTest : public QObject {
    Q_OBJECT
private slots:
    void drawsTheLineBetweenItsPoints_data();
    void drawsTheLineBetweenItsPoints();
    void leavesClicksToTheControlsUnder();
};

void LineControlTest::drawsTheLineBetweenItsPoints_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("down to the left, as over the counter's corner") << QPoint(20, 4) << QPoint(12, 20);
    QTest::newRow("down to the right") << QPoint(3, 2) << QPoint(30, 11);
    QTest::newRow("up to the right") << QPoint(3, 25) << QPoint(30, 1);
    QTest::newRow("across") << QPoint(2, 9) << QPoint(35, 9);
    QTest::newRow("down") << QPoint(17, 0) << QPoint(17, 29);
}

// The line's ends lie on its rectangle's edges: the whole line is drawn, end pixels included,
// exactly where a line drawn on its container would be.
void LineControlTest::drawsTheLineBetweenItsPoints()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QWidget container;
    container.resize(40, 30);
    container.setAutoFillBackground(true);
    LineControl line(&container, from, to);
    QImage expected(container.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(container.palette().color(QPalette::Window));
    QPainter painter(&expected);
    painter.setPen(container.palette().color(QPalette::WindowText));
    painter.drawLine(from, to);
    painter.end();
    QImage drawn(container.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; by default render paints the window background and then
    // the children, so the line lands on a known ground.
    container.render(&drawn);
    // Every pixel counts, so a clipped end, another colour or a stray mark fails.
    QCOMPARE(drawn, expected);
}

void LineControlTest::leavesClicksToTheControlsUnder()
{
    QWidget container;
    container.resize(60, 40);
    QPushButton button(QStringLiteral("7"), &container);
    button.setGeometry(0, 0, 60, 40);
    const QPoint from(10, 5), to(50, 35);
    // Made after the button, the line is stacked above it and would take the click if it accepted
    // the mouse.
    LineControl line(&container, from, to);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QSignalSpy clicks(&button, &QPushButton::clicked);
    // (10, 5) and (50, 35) add to (60, 40), halved to (30, 20), which lies on the line and inside
    // the button.
    const QPoint onTheLine = (from + to) / 2;
    QCOMPARE(container.childAt(onTheLine), &button);
    QTest::mouseClick(container.windowHandle(), Qt::LeftButton, {}, onTheLine); // routed as the system routes it
    QCOMPARE(clicks.count(), 1);
}

QTEST_MAIN(LineControlTest)
#include "test_line_control.moc"
