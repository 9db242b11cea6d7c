// The Linux program's trend window comes from its module, loaded when the window is first opened:
// made there, it is the tool's trend window (drawn with QCustomPlot, in the main window's font,
// reading the tool's exchange monitor). Where the module is missing, opening the window says so
// and the tool goes on. This program carries no trend window of its own, as co2tool does not.

#include "app/exchange_monitor.h"
#include "app/exchange_tools.h"
#include "tool_fixture.h"
#include "trend/trend_window.h"
#include "trend_window_loader.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

using namespace co2;
using namespace co2::test;

class TrendWindowModuleTest : public QObject {
    Q_OBJECT

private slots:
    void windowFromTheModule()
    {
        ToolFixture tool;
        tool.start({}, loadTrendWindowOfThisCopy);
        auto *trend = static_cast<TrendWindow *>(
            loadTrendWindow(QStringLiteral(CO2_PROGRAM_DIR), tool.co2Tool().monitor(), tool.boxes, tool.window()));
        QVERIFY(trend);
        QCOMPARE(trend->objectName(), QStringLiteral("TrendWindow"));
        const auto plots = trend->findChildren<QWidget *>();
        QVERIFY(std::any_of(plots.begin(), plots.end(),
                            [](const QWidget *child) { return QByteArray(child->metaObject()->className()) == "QCustomPlot"; }));
        QCOMPARE(trend->parentWidget(), &tool.window());
        QCOMPARE(trend->font(), tool.window().font());
        trend->show();
        QVERIFY(QTest::qWaitForWindowExposed(trend));
        QCOMPARE(trend->requests->text(), QStringLiteral("0"));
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
        QVERIFY(tool.boxes.texts().first().startsWith(QStringLiteral("无法打开趋势窗口：")));
        QCOMPARE(tool.co2Tool().exchangeTools().trendWindow(), nullptr);
        QVERIFY(tool.window().isVisible());
    }
};

QTEST_MAIN(TrendWindowModuleTest)
#include "test_trend_window_module.moc"
