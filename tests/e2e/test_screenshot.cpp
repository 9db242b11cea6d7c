// The real window on a display (xvfb-run) after a live reading from the virtual sensor, and the
// port tools' windows, saved in build/screenshots/ for a person to look at.

#include "app/port_tools.h"
#include "pseudo_terminal.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// Saves the widget as build/screenshots/<name>.png and checks the file.
void save(QWidget &widget, const QString &name)
{
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(CO2_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    QFile::remove(path);
    QVERIFY(widget.grab().save(path));
    const QImage saved(path);
    QCOMPARE(saved.size() / saved.devicePixelRatio(), widget.size());
}

} // namespace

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

        save(w, QStringLiteral("frmMain"));
        tool.port().setPortOpen(false);
    }

    void sensorFinderAfterAFinding()
    {
        ToolFixture tool;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), {"--baud", "9600", "--address", "17"}));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        tool.window().show();
        tool.portTools().openSensorFinder();
        SensorFinderDialog *dialog = tool.portTools().sensorFinderDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        tool.click(dialog->startButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->applyButton->isEnabled(), 10000);
        save(*dialog, QStringLiteral("sensorFinder"));
        dialog->close();
        tool.port().setPortOpen(false);
    }

    void portMapWithAnAdapter()
    {
        ToolFixture tool;
        PseudoTerminal adapter;
        QVERIFY(adapter.isValid());
        QVERIFY(adapter.linkAsPort(tool.programDir(), 3));
        tool.start();
        // A USB adapter as the system lists one, mapped by its stable name, beside the real list.
        const std::string stableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
        tool.portTools().setDeviceLister([stableName] {
            std::vector<SerialDeviceEntry> devices = presentSerialDevices();
            devices.push_back({"/dev/ttyUSB0", stableName, 0x0403, 0x6001, "A50285BI", "FT232R USB UART", "FTDI",
                               "dialout", false});
            return devices;
        });
        QVERIFY(mapPort(tool.programDir(), 2, QString::fromStdString(stableName)).isEmpty());
        tool.window().show();
        tool.portTools().openPortMap();
        PortMapDialog *dialog = tool.portTools().portMapDialog();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        save(*dialog, QStringLiteral("portMap"));
        dialog->close();
    }
};

QTEST_MAIN(Screenshot)
#include "test_screenshot.moc"
