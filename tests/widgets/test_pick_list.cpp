#include "widgets/pick_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace co2;

namespace {

// The rate list as the window has it, in a shown window with another box to take the focus.
struct Rates {
    QWidget window;
    PickList *list = new PickList(&window);
    QLineEdit *other = new QLineEdit(&window);

    Rates()
    {
        list->addItems(
            {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200")});
        list->showText(QStringLiteral("19200"));
        list->setGeometry(0, 0, 80, 22);
        other->setGeometry(0, 30, 80, 22);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class PickListTest : public QObject {
    Q_OBJECT
private slots:
    void showsItsTextWithNoEntrySelected();
    void typingLeavesNoEntrySelected();
    void finishingAnEditPicksNothing_data();
    void finishingAnEditPicksNothing();
    void closedListSelectsNothing_data();
    void closedListSelectsNothing();
    void pickInTheOpenList();
};

void PickListTest::showsItsTextWithNoEntrySelected()
{
    Rates rates;
    QVERIFY(rates.list->isEditable());
    QCOMPARE(rates.list->currentIndex(), -1);
    QCOMPARE(rates.list->currentText(), QStringLiteral("19200"));
    QCOMPARE(rates.list->count(), 4);
}

// Typed into where an entry was selected, the text is kept as typed (not completed to an entry),
// with the cursor where the typing left it, and no entry is selected; nothing is added to the list.
void PickListTest::typingLeavesNoEntrySelected()
{
    Rates rates;
    QVERIFY(rates.show());
    rates.list->setFocus();
    QSignalSpy picks(rates.list, &QComboBox::activated);
    rates.list->setCurrentIndex(1);
    rates.list->lineEdit()->setCursorPosition(1);
    QTest::keyClicks(rates.list->lineEdit(), QStringLiteral("5"));
    QCOMPARE(rates.list->currentIndex(), -1);
    QCOMPARE(rates.list->currentText(), QStringLiteral("95600"));
    QCOMPARE(rates.list->lineEdit()->cursorPosition(), 2);
    QTest::keyClick(rates.list->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(rates.list->currentText(), QStringLiteral("9600")); // an entry's text, not the entry
    QCOMPARE(rates.list->currentIndex(), -1);
    rates.list->lineEdit()->clear();
    QTest::keyClicks(rates.list->lineEdit(), QStringLiteral("14"));
    QCOMPARE(rates.list->currentText(), QStringLiteral("14")); // not completed to an entry
    QCOMPARE(rates.list->count(), 4);
    QVERIFY(picks.isEmpty());
}

void PickListTest::finishingAnEditPicksNothing_data()
{
    QTest::addColumn<bool>("byEnter"); // or by the focus leaving
    QTest::newRow("Enter") << true;
    QTest::newRow("the focus leaving") << false;
}

// A typed text that reads as an entry is not taken for a pick of it when the edit ends.
void PickListTest::finishingAnEditPicksNothing()
{
    QFETCH(bool, byEnter);
    Rates rates;
    QVERIFY(rates.show());
    QSignalSpy picks(rates.list, &QComboBox::activated);
    rates.list->setFocus();
    rates.list->lineEdit()->selectAll();
    QTest::keyClicks(rates.list->lineEdit(), QStringLiteral("9600"));
    if (byEnter)
        QTest::keyClick(rates.list->lineEdit(), Qt::Key_Return);
    else
        rates.other->setFocus();
    QCOMPARE(rates.list->currentIndex(), -1);
    QCOMPARE(rates.list->currentText(), QStringLiteral("9600"));
    QCOMPARE(rates.list->count(), 4);
    QVERIFY(picks.isEmpty());
}

void PickListTest::closedListSelectsNothing_data()
{
    QTest::addColumn<int>("key"); // 0: the wheel
    QTest::addColumn<int>("wheelSteps");
    QTest::newRow("wheel up") << 0 << 1;
    QTest::newRow("wheel down") << 0 << -1;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0;
}

// The wheel over a closed list leaves it alone; the arrow and page keys open it, so that the
// keyboard picks in the open list.
void PickListTest::closedListSelectsNothing()
{
    QFETCH(int, key);
    QFETCH(int, wheelSteps);
    Rates rates;
    QVERIFY(rates.show());
    PickList *list = rates.list;
    list->setCurrentIndex(1);
    QSignalSpy picks(list, &QComboBox::activated);
    if (key) {
        QTest::keyClick(list, Qt::Key(key));
        QTRY_VERIFY(list->view()->isVisible());
        list->hidePopup();
    } else {
        const QPointF centre = QRectF(list->rect()).center();
        QWheelEvent wheel(centre, list->mapToGlobal(centre), {}, QPoint(0, 120 * wheelSteps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        QVERIFY(!list->view()->isVisible());
    }
    QCOMPARE(list->currentIndex(), 1);
    QVERIFY(picks.isEmpty());
}

// In the open list the keys move and Enter picks: the entry is selected and reported as picked.
void PickListTest::pickInTheOpenList()
{
    Rates rates;
    QVERIFY(rates.show());
    PickList *list = rates.list;
    QSignalSpy picks(list, &QComboBox::activated);
    QTest::keyClick(list, Qt::Key_Down);
    QTRY_VERIFY(list->view()->isVisible());
    list->view()->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(picks.count(), 1);
    QCOMPARE(picks.front().front().toInt(), 3);
    QCOMPARE(list->currentIndex(), 3);
    QCOMPARE(list->currentText(), QStringLiteral("19200"));
}

QTEST_MAIN(PickListTest)
#include "test_pick_list.moc"
