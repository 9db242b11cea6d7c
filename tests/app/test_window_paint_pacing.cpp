/*
 * Counts the paint events that four widgets of the real main window get while one send and its
 * reply are written to it back to back. An event filter records each painted widget. A first text
 * is shown and its paint awaited, then the list is cleared, so that only the exchange's own paints
 * are counted.
 */
#include "app/window/frm_main.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace co2;
using namespace std::chrono_literals;

class WindowPaintPacingTest : public QObject {
    Q_OBJECT
private slots:
    void windowPaintsAnExchangeOnce();
};

// The window's send (counter, yellow lamp, receive box cleared) and a reply within the frame
// (green lamp, reply shown) reach the screen in one paint of the reply's state.
void WindowPaintPacingTest::windowPaintsAnExchangeOnce()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    struct Paints : QObject {
        QList<QObject *> painted;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted.append(watched);
            // False passes the event on, so the watched widget still paints itself.
            return false;
        }
    } paints;
    // A scroll area's contents are painted on its viewport, so a filter on txtState itself would
    // miss them.
    QWidget *viewport = window.txtState->viewport();
    for (QWidget *watched : {static_cast<QWidget *>(window.imgConnected), static_cast<QWidget *>(window.ImgYellow),
                             static_cast<QWidget *>(window.lblCounter), viewport})
        watched->installEventFilter(&paints);
    window.setReceiveText(QStringLiteral(" 01"));
    QTRY_VERIFY(paints.painted.contains(viewport));
    QCoreApplication::processEvents();
    paints.painted.clear();

    window.lblCounter->setText(QStringLiteral("2"));
    window.bringToFront(window.ImgYellow);
    window.setReceiveText(QString());
    window.awaitReply(9ms);
    // Gives the window its chance to paint the state of the send; a yellow lamp painted here would
    // fail the last comparison.
    QCoreApplication::processEvents();
    window.bringToFront(window.imgConnected);
    window.setReceiveText(QStringLiteral(" 01 03 04 01 90 00 0A BA 3C"));
    window.replyShown();
    QTRY_VERIFY(paints.painted.contains(viewport));
    QCoreApplication::processEvents();
    QCOMPARE(paints.painted.count(viewport), 1);
    QCOMPARE(paints.painted.count(window.lblCounter), 1);
    QCOMPARE(paints.painted.count(window.imgConnected), 1);
    QCOMPARE(paints.painted.count(window.ImgYellow), 0); // the state of the send, never shown
}

QTEST_MAIN(WindowPaintPacingTest)
#include "test_window_paint_pacing.moc"
