// The command line's commands end to end: build/bin/co2tool run without a window system (no
// DISPLAY, no QT_QPA_PLATFORM) against the virtual sensor on a pseudo-terminal, named by its
// device; what it prints, its exit status, the files it writes and the frames the sensor saw.

#include "pseudo_terminal.h"
#include "sensor_log_lines.h"
#include "virtual_sensor_process.h"
#include "without_display.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace co2::test;

namespace {

// Applies to each program run on its own; runTool kills a run that goes past it.
constexpr int kRunLimitMs = 60000;

// An exitCode of -1 means the program did not start, ran out of time or crashed. The tests expect
// 0 or 1, so none of these can pass for a refusal or a failed read.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// The program with these arguments and this standard input, in an environment without a display.
ToolRun runTool(const QStringList &arguments, const QByteArray &input = {})
{
    // Input goes in whole before any output is read, so a question the program asks must find its
    // answer already waiting on standard input.
    QProcess program;
    program.setProcessEnvironment(environmentWithoutDisplay());
    program.start(QStringLiteral(CO2_PROGRAM), arguments);
    if (!program.waitForStarted())
        return {};
    program.write(input);
    // The channel closes once the input is written. A program that asks more than it was given
    // then reads end of input instead of waiting until the limit.
    program.closeWriteChannel();
    if (!program.waitForFinished(kRunLimitMs)) {
        // The second wait lets the killed process end before its QProcess is destroyed.
        program.kill();
        program.waitForFinished();
        return {};
    }
    // After a crash QProcess's exit code means nothing, so it is replaced by -1.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

// The writes (function 6) the sensor saw, as "address register value" in hex: "01 0B00 000B".
QStringList writesSeen(VirtualSensorProcess &sensor)
{
    QStringList writes;
    // Pads with zeros to the given width, in capitals: 11 in four digits is "000B".
    const auto hex = [](int value, int digits) {
        return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
    };
    for (const co2::sensor::LoggedExchange &exchange : sensor.exchanges()) {
        const co2::sensor::Bytes &frame = exchange.request;
        // A function 6 request is address, function, two bytes of register, two of value and two
        // of CRC, high byte first for register and value. So 01 06 0B 00 00 0B and its CRC become
        // "01 0B00 000B". The size test also keeps the indexes below within the frame.
        if (frame.size() == 8 && frame[1] == 6)
            writes << QStringList{hex(frame[0], 2), hex(frame[2] * 256 + frame[3], 4),
                                  hex(frame[4] * 256 + frame[5], 4)}
                          .join(QLatin1Char(' '));
    }
    return writes;
}

// Text that is not a JSON object gives an empty object, so a lookup in it yields an empty array or
// string and the caller's comparison fails there.
QJsonObject jsonOf(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// Each test runs a line of its own, so request counts start from zero and no test depends on what
// another wrote to a sensor.
class ConsoleCommands : public QObject {
    Q_OBJECT

private slots:
    void readPrintsTheReading()
    {
        QTemporaryDir dir;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(dir.filePath(QStringLiteral("pty"))));
        const QString log = dir.filePath(QStringLiteral("session.csv"));
        const ToolRun run = runTool({"read", "--port", sensor.linkPath(), "--json", "--log", log});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray readings = jsonOf(run.out)["readings"].toArray();
        QCOMPARE(readings.size(), 1);
        QCOMPARE(readings[0]["address"].toInt(), 1);
        // The concentration is not fixed here, only its range. The same number is looked for in
        // the log row below, which ties the printed reading to the logged one.
        const int ppm = readings[0]["co2Ppm"].toInt();
        QVERIFY2(ppm >= 400 && ppm <= 2000, qPrintable(run.out));
        QTRY_COMPARE(sensor.exchanges().size(), 1);
        // The session log as the window writes it: its header, its context row and the one exchange,
        // judged valid.
        QFile logged(log);
        QVERIFY(logged.open(QIODevice::ReadOnly));
        QStringList rows = QString::fromUtf8(logged.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3);
        // takeAt removes the context row, so the exchange moves from index 2 to index 1, where the
        // next check reads it.
        QVERIFY2(rows.takeAt(1).startsWith(QStringLiteral("# co2tool")), qPrintable(rows.join('\n')));
        QVERIFY2(rows[1].contains(QStringLiteral(",有效,")) && rows[1].endsWith(QStringLiteral(",%1,1,").arg(ppm)),
                 qPrintable(rows[1]));
    }

    void readWithoutSensorFails()
    {
        PseudoTerminal silent;
        QVERIFY2(silent.isValid(), qPrintable(silent.errorText()));
        const ToolRun run = runTool({"read", "--port", silent.slavePath(), "--address", "1,5"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QStringLiteral("1: 无回复\n5: 无回复\n"));
        // Two requests of 8 bytes make 16; a second try at either address would show as more.
        QCOMPARE(silent.readAvailable().size(), 16); // both asked, one after the other
    }

    void addressingLine_data()
    {
        QTest::addColumn<QString>("bus");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("outcome"); // the plan's log
        // Unanswered requests count too: the question to the silent 11 is one of the five.
        QTest::addColumn<int>("exchanges"); // the requests the sensor saw
        // Found at 1, 11 silent, written, read back at 11, device text read.
        QTest::newRow("the sensor at 1 moved to 11") << "1" << 0 << QStringList{"01 0B00 000B"} << "完成" << 5;
        // Found at 1, 11 answers.
        QTest::newRow("11 answers already: refused, nothing written") << "1,11" << 1 << QStringList{} << "拒绝" << 2;
    }

    void addressingLine()
    {
        QFETCH(QString, bus);
        QFETCH(int, exitCode);
        QFETCH(QStringList, writes);
        QFETCH(QString, outcome);
        QFETCH(int, exchanges);
        QTemporaryDir dir;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(dir.filePath(QStringLiteral("pty")), {"--bus", bus}));
        QFile plan(dir.filePath(QStringLiteral("plan.csv")));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("target,label\n11,Hall east\n");
        // Closed before the program runs, so that the buffered plan is on disk when it is read.
        plan.close();
        const QString record = dir.filePath(QStringLiteral("record.csv"));

        // The one empty line is all the input there is: the plan has a single target, and a
        // further question would meet end of input.
        const ToolRun run
            = runTool({"address", "--port", sensor.linkPath(), "--plan", plan.fileName(), "--record", record}, "\n");
        QCOMPARE(run.exitCode, exitCode);
        // The sensor is another process and its log may trail the program's exit. Waiting for the
        // full count first makes the list of writes below complete.
        QTRY_COMPARE(sensor.exchanges().size(), exchanges);
        QCOMPARE(writesSeen(sensor), writes);
        QFile log(record);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The header and one row for the plan's one target, which is written for a refusal as
        // well.
        QCOMPARE(rows.size(), 2);
        const QStringList fields = rows[1].split(QLatin1Char(','));
        QCOMPARE(fields.mid(1, 3), (QStringList{"Hall east", "1", "11"}));
        QCOMPARE(fields[5], outcome);
        if (exitCode == 0) {
            QCOMPARE(fields[4], QStringLiteral("CO2-IR-1000"));
            // The sensor must answer at its new address and no longer at the old one. These reads
            // add requests of their own, so they come after the count.
            QCOMPARE(runTool({"read", "--port", sensor.linkPath(), "--address", "11"}).exitCode, 0);
            QCOMPARE(runTool({"read", "--port", sensor.linkPath(), "--address", "1"}).exitCode, 1);
        }
    }

    void snapshotCompareAndApply()
    {
        QTemporaryDir dir;
        VirtualSensorProcess sensor;
        QVERIFY(
            sensor.start(dir.filePath(QStringLiteral("pty")), {"--bus", "3,7,9", "--fault", "9:exception:every=1"}));
        const QString port = sensor.linkPath(), a = dir.filePath(QStringLiteral("a.json")),
                      changed = dir.filePath(QStringLiteral("changed.json"));
        const ToolRun snapshot = runTool(
            {"snapshot", "--port", port, "--address", "3,7", "--out", a, "--site", "Hall"});
        QCOMPARE(snapshot.exitCode, 0);
        QFile file(a);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray taken = file.readAll();
        QCOMPARE(jsonOf(QString::fromUtf8(taken))["site"].toString(), QStringLiteral("Hall"));
        QVERIFY(!jsonOf(QString::fromUtf8(taken))["taken"].toString().isEmpty());

        // One parameter of one sensor changed, through a snapshot that holds the new value.
        QFile other(changed);
        QVERIFY(other.open(QIODevice::WriteOnly));
        // Every quoted 4000 in the file changes, whichever sensor it belongs to. The options of
        // the apply below narrow the write to the zero of address 7.
        other.write(QByteArray(taken).replace("\"4000\"", "\"4100\""));
        other.close();
        const ToolRun change = runTool({"apply", "--port", port, "--address", "7", "--from", changed, "--from-address",
                                        "7", "--parameters", "zero", "--yes"});
        QCOMPARE(change.exitCode, 0);

        // Compares the file with the sensors as they are now: "before" comes from the snapshot,
        // "after" from the line. A difference found still exits with 0.
        const ToolRun compared = runTool({"compare", a, "--port", port, "--json"});
        QCOMPARE(compared.exitCode, 0);
        const QJsonArray differences = jsonOf(compared.out)["differences"].toArray();
        QCOMPARE(differences.size(), 1);
        QCOMPARE(differences[0].toObject(),
                 (QJsonObject{{"address", 7},
                              {"field", QStringLiteral("零点校正")},
                              {"before", QStringLiteral("4000")},
                              {"after", QStringLiteral("4100")}}));

        // The snapshot's values back to three addresses: 9 refuses every write.
        const ToolRun applied = runTool({"apply", "--port", port, "--address", "3,7,9", "--from", a, "--from-address",
                                         "7", "--parameters", "zero", "--yes", "--csv"});
        // One failed address makes the whole run exit with 1, though the other two were written
        // and read back.
        QCOMPARE(applied.exitCode, 1);
        const QStringList rows = applied.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1], QStringLiteral("3,零点校正,4000,yes,4000,read back,"));
        QCOMPARE(rows[2], QStringLiteral("7,零点校正,4000,yes,4000,read back,"));
        QCOMPARE(rows[3], QStringLiteral("9,零点校正,4000,no,,failed,写入没有有效应答（异常回复 异常码 04）。"));
        // Address 7 is back at 4000, so the sensors match the first snapshot again; 9 is not in
        // it.
        QCOMPARE(runTool({"compare", a, "--port", port}).out, QStringLiteral("No differences.\n"));
    }

    void applyWritesNothingUnlessConfirmed()
    {
        QTemporaryDir dir;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(dir.filePath(QStringLiteral("pty")), {"--bus", "3,7"}));
        const QString a = dir.filePath(QStringLiteral("a.json"));
        QCOMPARE(runTool({"snapshot", "--port", sensor.linkPath(), "--address", "3", "--out", a}).exitCode, 0);
        constexpr int kSnapshotReads = 4; // the device text and three parameters

        // Without --yes the command asks first, and without --parameters it takes all three
        // values. Both runs below use the same arguments and differ only in the answer.
        const QStringList apply{"apply", "--port", sensor.linkPath(), "--address", "3,7", "--from", a};
        const ToolRun refused = runTool(apply, "no\n");
        QCOMPARE(refused.exitCode, 1);
        // The question names the values and the addresses.
        QVERIFY2(refused.err.contains(QStringLiteral("量程缩放系数 = 1.0000, 零点校正 = 4000, 显示最小值 = 300"))
                     && refused.err.contains(QStringLiteral("3, 7")),
                 qPrintable(refused.err));

        const ToolRun confirmed = runTool(apply, "yes\n");
        QCOMPARE(confirmed.exitCode, 0);
        // Three values to two addresses, each written and read back: nothing came before.
        QTRY_COMPARE(sensor.exchanges().size(), kSnapshotReads + 2 * 6);
        // Three values to each of two addresses. The sensor's log covers the refused run too, so a
        // write made there would raise this above 6.
        QCOMPARE(writesSeen(sensor).size(), 6);
    }
};

QTEST_GUILESS_MAIN(ConsoleCommands)
#include "test_console_commands.moc"
