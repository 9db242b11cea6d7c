// The bus table in the Windows build under Wine: the window on COM8, where the Linux virtual
// sensor runs a bus of sensors at 3 and 7 (scripts/windows/test.sh), the table polling 3, 5 and
// 7 on the window's shared line, and the commissioning report written as PDF and HTML.

#include "bus/bus_table_window.h"
#include "tool_fixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;
using namespace co2::test;

class WindowsBusTable : public QObject {
    Q_OBJECT
private slots:
    void pollsTheBusAndWritesTheReport()
    {
        const int port = qEnvironmentVariableIntValue("CO2_BUS_PORT");
        if (port <= 0)
            QSKIP("No bus on a COM port (CO2_BUS_PORT, set by scripts/windows/test.sh).");
        ToolFixture tool;
        tool.writeCommSet(QByteArray::number(port) + ",19200\r\n");
        tool.start();
        QVERIFY(tool.port().PortOpen());
        tool.busTools().openBusTable();
        BusTableWindow &table = *tool.busTools().busTable();
        table.addresses->setText(QStringLiteral("3,5,7"));
        QVERIFY(table.takeAddresses());
        connect(&table.poller(), &BusPoller::roundFinished, &table, [&table](int round) {
            if (round == 3)
                table.stopPolling();
        });
        QSignalSpy stopped(&table.poller(), &BusPoller::stopped);
        QVERIFY(table.startPolling());
        QVERIFY(stopped.wait(60000));
        const auto row = [&table](std::uint8_t address) -> const BusRow & {
            return table.model().row(*table.model().positionOf(address));
        };
        for (const std::uint8_t address : {3, 7}) {
            QCOMPARE(row(address).count(BusCount::valid), 4u); // the device text and three rounds
            QVERIFY(row(address).reading());
        }
        QCOMPARE(row(5).count(BusCount::unanswered), 4u);

        QTemporaryDir files;
        for (const QString name : {QStringLiteral("report.pdf"), QStringLiteral("report.html")}) {
            QSignalSpy reported(&table, &BusTableWindow::reportDone);
            table.writeReport(files.filePath(name));
            QVERIFY(reported.wait(60000));
            QVERIFY2(reported.at(0).at(1).toBool(), qPrintable(table.status->text()));
            QVERIFY(QFile(files.filePath(name)).size() > 0);
        }
        QFile html(files.filePath(QStringLiteral("report.html")));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(html.readAll());
        QVERIFY(text.contains(QString::fromUtf8("共 3 台传感器")));
        QVERIFY(text.contains(QStringLiteral("data:image/png;base64,")));
    }
};

QTEST_MAIN(WindowsBusTable)
#include "test_windows_bus_table.moc"
