// The bus survey of the Windows build under Wine on COM<CO2_BUS_PORT>, which scripts/windows/test.sh
// maps to the Linux virtual sensor running a bus of two devices, at 3 and 7: the survey window on
// the main window's port, through the Win32 serial layer, finds those two and nobody else.

#include "app/tools/bus_survey_dialog.h"
#include "app/tools/port_tools.h"
#include "tool_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace co2;
using namespace co2::test;

class WindowsBusSurvey : public QObject {
    Q_OBJECT
private slots:
    void surveyFindsTheTwoDevicesOnTheBus()
    {
        const int busPort = qEnvironmentVariableIntValue("CO2_BUS_PORT");
        QVERIFY2(busPort > 0, "run by scripts/windows/test.sh");
        ToolFixture tool;
        tool.writeCommSet(QByteArray::number(busPort) + ",19200\r\n");
        tool.start();
        tool.window().show();
        tool.portTools().openBusSurvey();
        BusSurveyDialog *dialog = tool.portTools().busSurveyDialog();
        QVERIFY(dialog);
        dialog->lastAddress->setValue(9);
        dialog->firstAddress->setValue(1);
        tool.click(dialog->startButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->status->text().startsWith(QStringLiteral("巡检完成")), 60000);
        QCOMPARE(dialog->table->rowCount(), 9);
        for (int row = 0; row < 9; ++row) {
            const int address = row + 1;
            QCOMPARE(dialog->table->item(row, 0)->text(), QString::number(address));
            QCOMPARE(dialog->table->item(row, 1)->text(),
                     address == 3 || address == 7 ? QStringLiteral("正常") : QStringLiteral("无应答"));
        }

        // The port given back to the main window.
        tool.click(dialog->closeButton);
        QTRY_VERIFY(!tool.portTools().busSurveyDialog());
        QVERIFY(tool.port().PortOpen());
    }
};

QTEST_MAIN(WindowsBusSurvey)
#include "test_windows_bus_survey.moc"
