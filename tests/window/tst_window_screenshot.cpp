#include "shell/frm_main.h"

#include <QDir>
#include <QImage>
#include <QTest>

using namespace co2;

// The real window on a display (run under xvfb-run), saved for a person to look at.
class WindowScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void screenshot()
    {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(CO2_SCREENSHOT_DIR "/frmMain.png");
        QFile::remove(path);
        QVERIFY(window.grab().save(path));
        const QImage saved(path);
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size() / saved.devicePixelRatio(), window.size());
    }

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

QTEST_MAIN(WindowScreenshotTest)
#include "tst_window_screenshot.moc"
