#include "widgets/stacked_lamp.h"

#include "pictures.h"

#include <QTest>

#include <functional>

using namespace co2;
using co2::test::onScreen;
using co2::test::PaintCounter;

namespace {

// Three lamps stacked in a box as the window stacks them (the red one a pixel narrower), and
// beside them the same stack of plain labels showing the lamps' pictures.
struct Stacks {
    QWidget window;
    QWidget *stack = new QWidget(&window);
    QWidget *labels = new QWidget(&window);
    QList<QLabel *> lamps, plain;

    Stacks()
    {
        window.resize(140, 40);
        for (QWidget *box : {stack, labels}) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Window, QColor(224, 224, 224));
            box->setPalette(palette);
            box->setAutoFillBackground(true);
        }
        stack->setGeometry(5, 5, 60, 17);
        labels->setGeometry(75, 5, 60, 17);
        const QList<QPair<QColor, int>> lampsMade = {{Qt::red, 15}, {Qt::yellow, 16}, {Qt::green, 16}};
        for (const auto &[colour, width] : lampsMade) {
            auto *lamp = new StackedLamp(stack, colour);
            lamp->setGeometry(24, 0, width, 16);
            auto *label = new QLabel(labels);
            label->setGeometry(lamp->geometry());
            label->setPixmap(lamp->pixmap());
            label->setScaledContents(true);
            lamps.append(lamp);
            plain.append(label);
        }
    }
    void raise(int lamp)
    {
        lamps[lamp]->raise();
        plain[lamp]->raise();
    }
    // Each stack changed alike.
    void change(const std::function<void(QWidget *stack, const QList<QLabel *> &lamps)> &change)
    {
        change(stack, lamps);
        change(labels, plain);
    }
};

} // namespace

class StackedLampTest : public QObject {
    Q_OBJECT
private slots:
    void broughtToFrontHidesTheOthersAndRepaintsAlone();
    void looksAsStackedLabels_data();
    void looksAsStackedLabels();
};

// The lamp brought to the front is the one the stack shows and the mouse finds; it repaints
// alone, and the screen shows what the same labels stacked alike show.
void StackedLampTest::broughtToFrontHidesTheOthersAndRepaintsAlone()
{
    Stacks stacks;
    stacks.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stacks.window));
    PaintCounter painted;
    stacks.stack->installEventFilter(&painted);
    for (QLabel *lamp : std::as_const(stacks.lamps))
        lamp->installEventFilter(&painted);
    const QPoint centre = stacks.lamps[0]->geometry().center();
    for (int front : {1, 0, 2, 0, 1}) {
        painted.paints.clear();
        stacks.raise(front);
        QLabel *lamp = stacks.lamps[front];
        QCOMPARE(stacks.stack->childAt(centre), lamp);
        QTRY_VERIFY(painted.paints.value(lamp) > 0);
        QCoreApplication::processEvents();
        QCOMPARE(painted.paints.size(), 1);
        if (const QImage shown = onScreen(stacks.stack); !shown.isNull())
            QCOMPARE(shown, onScreen(stacks.labels));
    }
}

void StackedLampTest::looksAsStackedLabels_data()
{
    using Change = std::function<void(QWidget *, const QList<QLabel *> &)>;
    QTest::addColumn<Change>("change");
    QTest::newRow("as stacked") << Change([](QWidget *, const QList<QLabel *> &) {});
    QTest::newRow("the front lamp narrower than those behind")
        << Change([](QWidget *, const QList<QLabel *> &lamps) { lamps[0]->raise(); });
    QTest::newRow("lamps apart, overlapping in part") << Change([](QWidget *, const QList<QLabel *> &lamps) {
        lamps[1]->move(lamps[1]->pos() + QPoint(6, 0));
        lamps[2]->move(lamps[2]->pos() - QPoint(6, 0));
    });
    QTest::newRow("the one behind hidden") << Change([](QWidget *, const QList<QLabel *> &lamps) {
        lamps[0]->raise();
        lamps[2]->hide();
    });
    QTest::newRow("disabled") << Change([](QWidget *stack, const QList<QLabel *> &) { stack->setEnabled(false); });
    QTest::newRow("resized") << Change([](QWidget *, const QList<QLabel *> &lamps) {
        for (QLabel *lamp : lamps)
            lamp->resize(lamp->size() + QSize(5, 1));
    });
    QTest::newRow("a new picture") << Change(
        [](QWidget *, const QList<QLabel *> &lamps) { lamps[2]->setPixmap(lamps[0]->pixmap()); });
}

// Each lamp draws over its rectangle the whole stack there: drawn again after a change, the stack
// looks as the labels stacked alike.
void StackedLampTest::looksAsStackedLabels()
{
    using Change = std::function<void(QWidget *, const QList<QLabel *> &)>;
    QFETCH(Change, change);
    Stacks stacks;
    stacks.stack->grab();
    stacks.change(change);
    QCOMPARE(stacks.stack->grab().toImage(), stacks.labels->grab().toImage());
}

QTEST_MAIN(StackedLampTest)
#include "test_stacked_lamp.moc"
