// The real window on a display (xvfb-run) after a live reading from the virtual sensor, saved as
// build/screenshots/frmMain.png for a person to look at.

#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace co2;
using namespace co2::test;

class Screenshot : public QObject {
    Q_OBJECT

private slots:
    void windowAfterALiveReading()
    {
        ToolFixture tool;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4")));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        frmMain &w = tool.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        tool.click(w.comDoOnce);
        QTRY_VERIFY(w.txtValue(0)->text() != QStringLiteral("0"));
        tool.click(w.Command2);
        QTRY_VERIFY(w.TXTtype->text() != QStringLiteral("1000"));

        QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(CO2_SCREENSHOT_DIR "/frmMain.png");
        QFile::remove(path);
        QVERIFY(w.grab().save(path));
        const QImage saved(path);
        QCOMPARE(saved.size() / saved.devicePixelRatio(), w.size());
        tool.port().setPortOpen(false);
    }
};

QTEST_MAIN(Screenshot)
#include "test_screenshot.moc"
