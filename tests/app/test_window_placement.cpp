/*
 * Shows the real main window and waits until its frame, title bar included, is centred on the
 * available area of its screen, to within 1 pixel across and 20 pixels down.
 */
#include "app/window/frm_main.h"

#include <QScreen>
#include <QTest>

using namespace co2;

// The real window on a display (run under xvfb-run).
class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void centredOnItsScreen()
    {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        QTRY_VERIFY(qAbs(window.frameGeometry().center().x() - available.center().x()) <= 1);
        QTRY_VERIFY(qAbs(window.frameGeometry().center().y() - available.center().y()) <= 20);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "test_window_placement.moc"
