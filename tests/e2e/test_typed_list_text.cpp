// Text typed into the lists 串口号 and 波特率 end to end, as a user types it: the window shown and
// active, keys into a list's text field, Enter, the focus moving on, a real click on "保存设置".
// Typed text never selects an entry and never runs port selection; a pick in the open list does.

#include "pseudo_terminal.h"
#include "tool_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// Runs the tool between two mapped ports so that a wrong selection leaves a trace: the saved COM4
// is open from the start, and COM2, whose name gets typed, must keep its untouched line settings
// unless it is really picked. Each test starts TwoPorts, types with typeInto, finishes in one of
// several ways and then compares the lists, the window's state, both terminals and comm.set. Keys
// and focus only work in an active window, so start() has to succeed before anything is typed.
const QByteArray kSaved("4,19200\r\n");

// The tool started on COM4 at 19200, with COM2 mapped too, its window shown and active.
struct TwoPorts {
    ToolFixture tool;
    PseudoTerminal com2, com4;
    QString untouchedCom2; // COM2's line settings until the tool opens it

    // Returns false when a port can't be mapped or the window doesn't become active, so callers
    // must check it before typing.
    bool start()
    {
        if (!com2.linkAsPort(tool.programDir(), 2) || !com4.linkAsPort(tool.programDir(), 4))
            return false;
        // Has to be read before the tool runs; later checks compare COM2 with this to show that it
        // was never opened.
        untouchedCom2 = com2.lineSettings();
        tool.writeCommSet(kSaved);
        tool.start();
        tool.window().show();
        return QTest::qWaitForWindowActive(&tool.window());
    }

    // Looked up by object name because the data rows are built before any window exists and can
    // only carry a string.
    QComboBox *list(const QString &name) { return tool.window().findChild<QComboBox *>(name); }
};

// Clicks into the list's text field and types over what it shows.
bool typeInto(QComboBox *list, const QString &text)
{
    QLineEdit *field = list->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
    // The text field of an editable QComboBox passes its focus on to the list, so the list is the
    // one to ask.
    if (!list->hasFocus())
        return false;
    // Selects the shown text, so that the first key typed replaces it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    // Also catches a completion or a validator that changed the text on the way.
    return field->text() == text;
}

} // namespace

class TypedListText : public QObject {
    Q_OBJECT

private slots:
    void savingAfterTyping_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<MessageBox>("box");
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<QString>("com4Settings"); // empty: COM4 left closed

        // COM2 is an entry of the list, yet typing its name leaves no port selected: saving asks
        // for a port, comm.set stays as it was and COM4 ends up closed.
        QTest::newRow("COM2 typed as the port: no port selected")
            << "Combo1"
            << "COM2" << MessageBox{QStringLiteral("请选择端口"), kApplicationTitle} << kSaved << QString();
        // 9600 is an entry too, but with none selected the first one, 4800, is what gets stored,
        // and COM4 runs at that rate afterwards.
        QTest::newRow("9600 typed as the rate: the first rate stored")
            << "Combo2"
            << "9600" << MessageBox{QStringLiteral("串口设置保存成功"), QStringLiteral("系统提示")}
            << QByteArray("4,4800\r\n") << "4800,N,8,1";
    }

    void savingAfterTyping()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(MessageBox, box);
        QFETCH(QByteArray, commSet);
        QFETCH(QString, com4Settings);

        TwoPorts ports;
        QVERIFY(ports.start());
        frmMain &w = ports.tool.window();
        QComboBox *typedInto = ports.list(list);
        // A real box takes the focus while it is open and gives it back when closed.
        bool boxHadFocus = false;
        ports.tool.boxes.onShow = [&](const MessageBox &) {
            QWidget standIn;
            standIn.show();
            boxHadFocus = QTest::qWaitForWindowActive(&standIn);
        };

        QVERIFY(typeInto(typedInto, typed));
        ports.tool.click(w.cmdCom);
        QVERIFY(boxHadFocus);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        QCOMPARE(ports.tool.boxes.shown, QList<MessageBox>{box});
        QCOMPARE(ports.tool.readCommSet(), commSet);
        QCOMPARE(ports.tool.port().PortOpen(), !com4Settings.isEmpty());
        if (!com4Settings.isEmpty()) {
            QCOMPARE(ports.tool.port().CommPort(), std::int16_t(4));
            QCOMPARE(ports.com4.lineSettings(), com4Settings);
        }
        QCOMPARE(ports.com2.lineSettings(), ports.untouchedCom2);
        // Neither the save nor the focus leaving and returning matched the typed text to its
        // entry.
        QCOMPARE(typedInto->currentIndex(), -1);
        QCOMPARE(typedInto->currentText(), typed);
    }

    void finishingTypedTextChangesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");

        QTest::newRow("Enter after COM2 in 串口号") << "Combo1"
                                                    << "COM2" << int(Qt::Key_Return);
        QTest::newRow("Enter after 9600 in 波特率") << "Combo2"
                                                    << "9600" << int(Qt::Key_Return);
        // Lower case, so that only a match that ignores case would find the entry, and the
        // keypad's key, which Qt reports under a code of its own.
        QTest::newRow("keypad Enter after com2 in 串口号") << "Combo1"
                                                           << "com2" << int(Qt::Key_Enter);
        QTest::newRow("Tab on from COM2 in 串口号") << "Combo1"
                                                    << "COM2" << int(Qt::Key_Tab);
        QTest::newRow("Tab on from 9600 in 波特率") << "Combo2"
                                                    << "9600" << int(Qt::Key_Tab);
    }

    // By default an editable QComboBox selects a matching entry when editing ends. Here the port,
    // the rate, the state and comm.set must all stay as they were at start, with only the typed
    // text left in the list.
    void finishingTypedTextChangesNothing()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(int, key);

        TwoPorts ports;
        QVERIFY(ports.start());
        frmMain &w = ports.tool.window();
        QComboBox *typedInto = ports.list(list);

        QVERIFY(typeInto(typedInto, typed));
        QTest::keyClick(typedInto, Qt::Key(key));
        // Without this a Tab that moved nothing would pass for one that ended the editing.
        if (key == Qt::Key_Tab)
            QVERIFY(!typedInto->hasFocus());

        QVERIFY(ports.tool.boxes.shown.isEmpty());
        QCOMPARE(typedInto->currentIndex(), -1);
        QCOMPARE(typedInto->currentText(), typed);
        QVERIFY(ports.tool.port().PortOpen());
        QCOMPARE(ports.tool.port().CommPort(), std::int16_t(4));
        QCOMPARE(ports.com4.lineSettings(), QStringLiteral("19200,N,8,1"));
        QCOMPARE(ports.com2.lineSettings(), ports.untouchedCom2);
        QCOMPARE(w.state.CommNum, std::int16_t(4));
        // The rate in use stays the saved one, also in the rows that typed 9600.
        QCOMPARE(w.state.CommRate, std::int16_t(19200));
        QCOMPARE(ports.tool.readCommSet(), kSaved);
    }

    // Arrow keys on the closed list open it; within the open list they move and Enter picks.
    void aPickInTheOpenListSelectsThePort_data()
    {
        QTest::addColumn<bool>("withMouse");
        QTest::newRow("keyboard") << false;
        QTest::newRow("mouse") << true;
    }

    void aPickInTheOpenListSelectsThePort()
    {
        QFETCH(bool, withMouse);

        TwoPorts ports;
        QVERIFY(ports.start());
        frmMain &w = ports.tool.window();
        // COM9 is neither the saved port nor the one picked below, so the final text can only come
        // from the pick.
        QVERIFY(typeInto(w.Combo1, QStringLiteral("COM9")));

        QTest::keyClick(w.Combo1, Qt::Key_Up);
        QAbstractItemView *entries = w.Combo1->view();
        QTRY_VERIFY(entries->isVisible());
        // Opening the list selects nothing yet, so the port can't have changed before the pick.
        QCOMPARE(w.Combo1->currentIndex(), -1);
        if (withMouse) {
            // Row 1 is COM2, as the rows count from 0.
            const QRect com2 = entries->visualRect(entries->model()->index(1, 0));
            // The open list highlights the entry under the pointer, so the move comes before the
            // click, as with a real mouse.
            QTest::mouseMove(entries->viewport(), com2.center());
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, com2.center());
        } else {
            // Home goes to row 0 wherever the highlight was, so that one step down is sure to land
            // on COM2.
            QTest::keyClick(entries, Qt::Key_Home);
            QTest::keyClick(entries, Qt::Key_Down);
            QTest::keyClick(entries, Qt::Key_Return);
        }

        QTRY_VERIFY(!entries->isVisible());
        QCOMPARE(w.Combo1->currentIndex(), 1);
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("COM2"));
        QVERIFY(ports.tool.port().PortOpen());
        QCOMPARE(ports.tool.port().CommPort(), std::int16_t(2));
        // The pick changes the port alone: COM2 opens at the saved rate of 19200.
        QCOMPARE(ports.com2.lineSettings(), QStringLiteral("19200,N,8,1"));
        QCOMPARE(w.state.CommNum, std::int16_t(2));
        QVERIFY(ports.tool.boxes.shown.isEmpty());
    }
};

QTEST_MAIN(TypedListText)
#include "test_typed_list_text.moc"
