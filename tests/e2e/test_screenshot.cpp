// The real window on a display (xvfb-run) after a live reading from the virtual sensor, the
// tools menu on the big reading, Qt's own file dialog of the session log in Chinese, and the port
// tools' windows, with the program's own font setup and Qt's translation, saved in
// build/screenshots/ for a person to look at. When a frmMain-before.png lies beside them (a screenshot of an earlier
// build), the window's two are also saved side by side as frmMain-before-after.png.

#include "app/tools/port_tools.h"
#include "pseudo_terminal.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include "app/tools/exchange_tools.h"
#include "app/tools/session_log.h"
#include "app/tools/tools_menu.h"
#include "platform/bundled_fonts.h"
#include "platform/qt_translations.h"

#include "pictures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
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

// What the display shows over the widgets (popups are windows of their own), as the png.
void saveScreenArea(const QList<QWidget *> &widgets, const QString &name)
{
    QRect area;
    for (const QWidget *widget : widgets)
        area |= widget->frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                      area.height());
    QVERIFY(!shot.isNull());
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    QVERIFY(shot.save(QStringLiteral(CO2_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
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

        const QImage before(QStringLiteral(CO2_SCREENSHOT_DIR "/frmMain-before.png"));
        if (!before.isNull())
            QVERIFY(sideBySide(before, QImage(QStringLiteral(CO2_SCREENSHOT_DIR "/frmMain.png")))
                        .save(QStringLiteral(CO2_SCREENSHOT_DIR "/frmMain-before-after.png")));
    }

    // A right click on the big reading: its edit menu with the tools below, "工具" open.
    void toolsMenuOnTheBigReading()
    {
        ToolFixture tool;
        tool.start();
        frmMain &w = tool.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit *reading = w.txtValue(0);
        const QPoint at = reading->rect().center();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, reading->mapToGlobal(at));
        QApplication::sendEvent(reading, &rightClick);
        QMenu *tools = tool.co2Tool().toolsMenu().menu();
        QMenu *editMenu = nullptr;
        QTRY_VERIFY((editMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QVERIFY(QTest::qWaitForWindowExposed(editMenu));
        editMenu->setActiveAction(tools->menuAction());
        QTest::keyClick(editMenu, Qt::Key_Right);
        QTRY_VERIFY(tools->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(tools));
        QCOMPARE(tools->actions().first()->text(), QStringLiteral("端口映射…"));
        saveScreenArea({&w, editMenu, tools}, QStringLiteral("toolsMenu"));
        tools->close();
        editMenu->close();
    }

    // "开始记录…": Qt's own file dialog, its texts in Chinese.
    void sessionLogFileDialog()
    {
        ToolFixture tool;
        tool.start();
        tool.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool.window()));
        QString acceptText;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTest::qWaitForWindowExposed(dialog);
            acceptText = dialog->labelText(QFileDialog::Accept);
            save(*dialog, QStringLiteral("sessionLogFileDialog"));
            dialog->reject();
        });
        tool.co2Tool().exchangeTools().toggleLog();
        QVERIFY(!tool.co2Tool().exchangeTools().sessionLog().isActive());
        QCOMPARE(acceptText, QStringLiteral("保存(&S)"));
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
            devices.push_back(
                {"/dev/ttyUSB0", stableName, 0x0403, 0x6001, "A50285BI", "FT232R USB UART", "FTDI", "dialout", false});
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

int main(int argc, char *argv[])
{
    useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR));
    QApplication app(argc, argv);
    installQtTranslations();
    Screenshot test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screenshot.moc"
