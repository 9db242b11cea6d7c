// The Windows build's window as Wine shows it on the display (run under xvfb-run): after start-up
// on COM5, grabbed from the screen and saved for a person to look at.

#include "sensor_endpoint.h"
#include "tool_fixture.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>

using namespace co2;
using namespace co2::test;

class WindowsScreenshot : public QObject {
    Q_OBJECT
private slots:
    void screenshot()
    {
        ToolFixture tool;
        tool.writeCommSet(QByteArray::number(SensorEndpoint::comPort()) + ",19200\r\n");
        tool.start();
        frmMain &window = tool.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(CO2_SCREENSHOT_DIR "/frmMain.png");
        QFile::remove(path);
        // The screen's pixels, as the Windows platform plugin and Wine's fonts drew them.
        QPixmap shot;
        QTRY_VERIFY((shot = window.screen()->grabWindow(window.winId())).size() == window.size());
        QVERIFY(shot.save(path));
        QVERIFY(!QImage(path).isNull());
    }
};

QTEST_MAIN(WindowsScreenshot)
#include "test_windows_screenshot.moc"
