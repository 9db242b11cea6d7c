#include "widgets/receive_box.h"

#include <QAbstractSlider>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace co2;

namespace {

// A hex dump of bytes bytes, as a reply is shown.
QString dump(int bytes)
{
    QString text;
    for (int i = 0; i < bytes; ++i)
        text += QStringLiteral(" %1").arg((i * 37 + 11) % 256, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// The box as the window has it (its scroll bar always shown), beside a plain box to be given
// the same text afresh.
struct Boxes {
    QWidget window;
    ReceiveBox *box = new ReceiveBox(&window);
    QPlainTextEdit *afresh = new QPlainTextEdit(&window);

    Boxes()
    {
        window.resize(400, 130);
        for (QPlainTextEdit *shown : {static_cast<QPlainTextEdit *>(box), afresh}) {
            shown->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            shown->resize(380, 57);
        }
        afresh->move(0, 65);
    }
};

using UserAction = std::function<void(QPlainTextEdit *)>;

} // namespace

class ReceiveBoxTest : public QObject {
    Q_OBJECT
private slots:
    void replacesTheWholeText_data();
    void replacesTheWholeText();
    void looksAsSetAfresh_data();
    void looksAsSetAfresh();
};

void ReceiveBoxTest::replacesTheWholeText_data()
{
    QTest::addColumn<UserAction>("before");
    QTest::newRow("typed over two lines") << UserAction([](QPlainTextEdit *box) {
        QTest::keyClicks(box, QStringLiteral("typed"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("two lines"));
    });
    QTest::newRow("selected in part") << UserAction([](QPlainTextEdit *box) {
        box->setPlainText(dump(40));
        QTextCursor part = box->textCursor();
        part.setPosition(4);
        part.setPosition(20, QTextCursor::KeepAnchor);
        box->setTextCursor(part);
    });
    QTest::newRow("edited, then undone") << UserAction([](QPlainTextEdit *box) {
        QTest::keyClicks(box, QStringLiteral("01 03"));
        box->undo();
    });
}

// Whatever the box held, the new text is all it holds, in the same document, as setPlainText
// leaves it: one block, the cursor at the start, nothing selected, not modified, nothing to undo
// or redo (an undo would bring back what the user typed).
void ReceiveBoxTest::replacesTheWholeText()
{
    QFETCH(UserAction, before);
    ReceiveBox box;
    before(&box);
    const QTextDocument *document = box.document();
    QSignalSpy changes(&box, &QPlainTextEdit::textChanged);
    for (const QString &text : {QStringLiteral(" 01 03 04 01 90 00 0A BA 3C"), QString(), QStringLiteral(" 0F")}) {
        changes.clear();
        box.replaceText(text);
        QCOMPARE(box.toPlainText(), text);
        QCOMPARE(box.document(), document);
        QCOMPARE(box.document()->blockCount(), 1);
        QCOMPARE(box.textCursor().position(), 0);
        QVERIFY(!box.textCursor().hasSelection());
        QVERIFY(!box.document()->isModified());
        QVERIFY(!box.document()->isUndoAvailable());
        QVERIFY(!box.document()->isRedoAvailable());
        QVERIFY(!changes.isEmpty());
        box.undo();
        QCOMPARE(box.toPlainText(), text);
    }
}

void ReceiveBoxTest::looksAsSetAfresh_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("cleared at a send") << QString();
    QTest::newRow("a measurement's reply") << QStringLiteral(" 01 03 04 01 90 00 0A BA 3C");
    QTest::newRow("a reply wrapped onto several lines") << dump(90);
    QTest::newRow("a reply that needs the scroll bar") << dump(400);
}

// Wherever the user left the cursor and the scroll bar (scrolled by a line and left a fraction
// off), the new text looks, scrolls and selects as in a box given it afresh.
void ReceiveBoxTest::looksAsSetAfresh()
{
    QFETCH(QString, text);
    Boxes boxes;
    ReceiveBox *box = boxes.box;
    boxes.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&boxes.window));
    box->setFocus();
    box->insertPlainText(dump(200)); // pasted
    QTest::keyClicks(box, QStringLiteral(" 0F"));
    box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    box->selectAll();
    box->replaceText({});
    box->replaceText(text);
    box->clearFocus();
    boxes.afresh->setPlainText(text);

    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QCOMPARE(box->verticalScrollBar()->maximum(), boxes.afresh->verticalScrollBar()->maximum());
    QCOMPARE(box->grab().toImage(), boxes.afresh->grab().toImage());
    box->selectAll();
    boxes.afresh->selectAll();
    QCOMPARE(box->grab().toImage(), boxes.afresh->grab().toImage());
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    boxes.afresh->verticalScrollBar()->setValue(boxes.afresh->verticalScrollBar()->maximum());
    QCOMPARE(box->grab().toImage(), boxes.afresh->grab().toImage());
}

QTEST_MAIN(ReceiveBoxTest)
#include "test_receive_box.moc"
