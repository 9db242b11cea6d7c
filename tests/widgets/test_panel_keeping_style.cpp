#include "widgets/panel_keeping_style.h"

#include "pictures.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <functional>

using namespace co2;
using co2::test::drawnAlone;
using co2::test::onScreen;
using co2::test::PanelDrawings;

namespace {

// What lies under the box: a colour of the test's choosing, not the box's own palette.
struct Backdrop : QWidget {
    QColor colour = QColor(224, 224, 224);
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

// A value box with the style in a shown window; the style's base counts the panels it draws.
// The pointer is kept off the window: where the platform has a real one, the box would be
// hovered wherever the window came to lie under it.
struct ValueBox {
    Backdrop window;
    QLineEdit *box = new QLineEdit(QStringLiteral("0"), &window);
    PanelKeepingStyle *kept = new PanelKeepingStyle(box);
    const PanelDrawings *drawings = drawnAfresh();

    ValueBox()
    {
        const QRect screen = window.screen()->availableGeometry();
        window.setGeometry(screen.x() + 40, screen.y() + 40, 200, 60);
        QCursor::setPos(screen.bottomRight());
        box->setGeometry(10, 8, 180, 44);
        box->setAlignment(Qt::AlignCenter);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // By a new base style, so that nothing kept is put back.
    const PanelDrawings *drawnAfresh()
    {
        auto *base = new PanelDrawings(QApplication::style()->name());
        kept->setBaseStyle(base);
        return base;
    }
    // The Windows styles fade a box from one look into the next (into and out of hover) by an
    // animation they make a child of the box, gone once the fade is over.
    bool fading() const { return box->findChild<QAbstractAnimation *>(QString(), Qt::FindDirectChildrenOnly); }
};

} // namespace

class PanelKeepingStyleTest : public QObject {
    Q_OBJECT
private slots:
    void newValuesPutThePanelBack();
    void looksAsDrawnAfresh_data();
    void looksAsDrawnAfresh();
};

// A new value alone changes neither the box's look nor what lies under it: the panel is put back
// each time, not drawn.
void PanelKeepingStyleTest::newValuesPutThePanelBack()
{
    ValueBox value;
    QVERIFY(value.show());
    QCoreApplication::processEvents();
    const int drawnAtTheStart = value.drawings->drawn;
    for (const char *text : {"400", "401", "-32768", "0.002"}) {
        value.box->setText(QString::fromLatin1(text));
        QTRY_COMPARE(value.box->text(), QString::fromLatin1(text));
        QCoreApplication::processEvents();
    }
    QCOMPARE(value.drawings->drawn, drawnAtTheStart);
}

void PanelKeepingStyleTest::looksAsDrawnAfresh_data()
{
    using Change = std::function<void(ValueBox &)>;
    QTest::addColumn<Change>("change");
    QTest::newRow("a new value") << Change([](ValueBox &value) { value.box->setText(QStringLiteral("-12.5")); });
    QTest::newRow("focused") << Change([](ValueBox &value) {
        value.box->setFocus();
        value.box->setCursorPosition(1);
    });
    QTest::newRow("selected") << Change([](ValueBox &value) {
        value.box->setFocus();
        value.box->selectAll();
    });
    QTest::newRow("typed into") << Change([](ValueBox &value) {
        value.box->setFocus();
        QTest::keyClicks(value.box, QStringLiteral("12"));
    });
    QTest::newRow("hovered") << Change([](ValueBox &value) {
        QCursor::setPos(value.box->mapToGlobal(value.box->rect().center()));
        QTRY_VERIFY(value.box->underMouse());
    });
    QTest::newRow("disabled") << Change([](ValueBox &value) { value.box->setEnabled(false); });
    QTest::newRow("new colours") << Change([](ValueBox &value) {
        QPalette palette = value.box->palette();
        palette.setColor(QPalette::Base, Qt::yellow);
        value.box->setPalette(palette);
    });
    QTest::newRow("resized") << Change([](ValueBox &value) { value.box->resize(120, 30); });
    QTest::newRow("other pixels under it") << Change([](ValueBox &value) {
        value.window.colour = Qt::darkBlue;
        value.window.update();
    });
}

// Whatever changed, the box looks on the screen as with its panel drawn afresh (once the style
// has faded it into its new look), and so it does drawn alone over other pixels, once and again.
void PanelKeepingStyleTest::looksAsDrawnAfresh()
{
    using Change = std::function<void(ValueBox &)>;
    QFETCH(Change, change);
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // the caret shown without blinking
    ValueBox value;
    QVERIFY(value.show());
    value.box->setText(QStringLiteral("400"));
    QCoreApplication::processEvents();
    change(value);
    if (QTest::currentTestFailed())
        return;
    QCoreApplication::processEvents();
    QTRY_VERIFY(!value.fading());
    QCoreApplication::processEvents();
    const QImage shown = onScreen(value.box);
    const QImage alone = drawnAlone(value.box, value.window.devicePixelRatio());
    QCOMPARE(drawnAlone(value.box, value.window.devicePixelRatio()), alone);
    value.drawnAfresh();
    value.box->update();
    QCoreApplication::processEvents();
    QCOMPARE(onScreen(value.box), shown);
    QCOMPARE(drawnAlone(value.box, value.window.devicePixelRatio()), alone);
    QApplication::setCursorFlashTime(flashTime);
}

QTEST_MAIN(PanelKeepingStyleTest)
#include "test_panel_keeping_style.moc"
