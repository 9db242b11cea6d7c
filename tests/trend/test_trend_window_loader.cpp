// The Linux program's trend window comes from its module, the Qt plugin co2trend.so, loaded when
// the window is first opened: made there, it is the tool's trend window (drawn with QCustomPlot, in
// the main window's font), showing the tool's exchange history as it grows and clearing it. Where
// the module is missing or damaged, opening the window says so, naming the file, and the tool
// goes on. This program is linked as co2tool is: it exports none of its own symbols and carries no
// trend window of its own, so the window reaches it only through what it is handed.

#include "app/tools/exchange_monitor.h"
#include "app/tools/exchange_tools.h"
#include "core/frame.h"
#include "core/request.h"
#include "platform/serial_facility.h"
#include "tool_fixture.h"
#include "trend/trend_window_loader.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

using namespace co2;
using namespace co2::test;

namespace {

// The figure beside its caption, as a user reads it.
QLabel *figure(const QWidget &window, const QString &caption)
{
    for (const QGridLayout *grid : window.findChildren<QGridLayout *>()) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QLayoutItem *captionItem = grid->itemAtPosition(row, 0);
            const auto *shown = captionItem ? qobject_cast<QLabel *>(captionItem->widget()) : nullptr;
            if (shown && shown->text() == caption)
                return qobject_cast<QLabel *>(grid->itemAtPosition(row, 1)->widget());
        }
    }
    return nullptr;
}

QPushButton *button(const QWidget &window, const QString &text)
{
    const auto buttons = window.findChildren<QPushButton *>();
    const auto found = std::find_if(buttons.begin(), buttons.end(),
                                    [&text](const QPushButton *candidate) { return candidate->text() == text; });
    return found != buttons.end() ? *found : nullptr;
}

} // namespace

class TrendWindowModuleTest : public QObject {
    Q_OBJECT

private slots:
    void windowFromTheModule()
    {
        ToolFixture tool;
        tool.start({}, loadTrendWindowOfThisCopy);
        ExchangeMonitor &monitor = tool.co2Tool().monitor();
        QWidget *trend = loadTrendWindow(QStringLiteral(CO2_PROGRAM_DIR), monitor, tool.boxes, tool.window());
        QVERIFY(trend);
        QCOMPARE(trend->objectName(), QStringLiteral("TrendWindow"));
        const auto plots = trend->findChildren<QWidget *>();
        QVERIFY(std::any_of(plots.begin(), plots.end(), [](const QWidget *child) {
            return QByteArray(child->metaObject()->className()) == "QCustomPlot";
        }));
        QCOMPARE(trend->parentWidget(), &tool.window());
        QCOMPARE(trend->font(), tool.window().font());
        trend->show();
        QVERIFY(QTest::qWaitForWindowExposed(trend));
        QLabel *requests = figure(*trend, QStringLiteral("请求"));
        QVERIFY(requests);
        QCOMPARE(requests->text(), QStringLiteral("0"));

        // An exchange the tool judges shows at the window's next repaint; its "清除", confirmed,
        // clears the tool's history.
        const auto now = std::chrono::steady_clock::now();
        monitor.requestWritten(MeasurementQuery, Frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B}, {}, now);
        std::vector<std::uint8_t> reply{0x01, 0x03, 0x04, 0x01, 0x90, 0x00, 0x0A};
        const std::uint16_t crc = crc16Modbus(reply);
        reply.insert(reply.end(), {static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)});
        monitor.serialEvent(ReceiveEvent, reply, now);
        QLabel *valid = figure(*trend, QStringLiteral("有效回复"));
        QVERIFY(valid);
        QTRY_COMPARE(valid->text(), QStringLiteral("1 (100.0%)"));
        QCOMPARE(requests->text(), QStringLiteral("1"));
        QPushButton *clear = button(*trend, QStringLiteral("清除"));
        QVERIFY(clear);
        QTimer::singleShot(0, [] {
            if (QWidget *question = QApplication::activeModalWidget())
                button(*question, QStringLiteral("清除"))->click();
        });
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(monitor.requests(), std::uint64_t(0));
        QCOMPARE(valid->text(), QStringLiteral("0"));
        QCOMPARE(requests->text(), QStringLiteral("0"));
        QVERIFY(tool.boxes.shown.isEmpty());
    }

    void missingModule()
    {
        // The tool's own door looks beside this test program, where there is no module.
        ToolFixture tool;
        tool.start({}, loadTrendWindowOfThisCopy);
        tool.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool.window()));
        QTest::keyClick(&tool.window(), Qt::Key_T, Qt::ControlModifier);
        QTRY_COMPARE(tool.boxes.shown.size(), 1);
        const QString message = tool.boxes.texts().first();
        QVERIFY2(message.startsWith(QStringLiteral("无法打开趋势窗口：")), qPrintable(message));
        QVERIFY2(message.contains(QCoreApplication::applicationDirPath() + QStringLiteral("/co2trend.so")),
                 qPrintable(message));
        QCOMPARE(tool.co2Tool().exchangeTools().trendWindow(), nullptr);
        QVERIFY(tool.window().isVisible());
    }

    void damagedModule()
    {
        QTemporaryDir folder;
        QFile module(folder.filePath(QStringLiteral("co2trend.so")));
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("cut short by a full disk");
        module.close();
        ToolFixture tool;
        tool.start({}, loadTrendWindowOfThisCopy);
        QCOMPARE(loadTrendWindow(folder.path(), tool.co2Tool().monitor(), tool.boxes, tool.window()), nullptr);
        QCOMPARE(tool.boxes.shown.size(), 1);
        const QString message = tool.boxes.texts().first();
        QVERIFY2(message.startsWith(QStringLiteral("无法打开趋势窗口：")), qPrintable(message));
        QVERIFY2(message.contains(module.fileName()), qPrintable(message));
    }
};

QTEST_MAIN(TrendWindowModuleTest)
#include "test_trend_window_loader.moc"
