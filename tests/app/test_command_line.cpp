/*
 * Checks how an argument list turns into options to go on with, or into an exit code and a
 * message. Most tests call parseCommandLine directly: options are set when the tool should go on
 * and empty when it should end, with code 0 for help and version and 2 for usage errors.
 * startsWindow is tested on the same kind of list, and the last test runs the built program as a
 * process. A slot ending in _data fills the table for the slot of the same name, which Qt Test
 * then runs once for each row.
 */
#include "app/command_line.h"
#include "without_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

using namespace co2;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots. The --version row expects exactly this name and
    // version, so they have to change together.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("co2tool"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    }

    void noArgumentsStartsTheTool()
    {
        const CommandLine line = parseCommandLine({QStringLiteral("co2tool")}, QStringLiteral("/etc/x"));
        QVERIFY(line.options.has_value());
        QCOMPARE(line.exitCode, 0);
        QVERIFY(line.message.isEmpty());
    }

    void portsAsksForThePortMap()
    {
        const CommandLine line = parseCommandLine({QStringLiteral("co2tool"), QStringLiteral("--ports")}, QString());
        QVERIFY(line.options.has_value());
        QVERIFY(line.options->ports);
        // The same flag is read without the option too, so that a parser that always sets it would
        // fail.
        QVERIFY(!parseCommandLine({QStringLiteral("co2tool")}, QString()).options->ports);
        QVERIFY(parseCommandLine({QStringLiteral("co2tool"), QStringLiteral("--help")}, QString())
                    .message.contains(QStringLiteral("--ports")));
    }

    void logFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logFile");
        // With no --log the value compares equal to an empty QString. The other two rows also
        // carry a name beyond ASCII and a name with a space, which must come through unchanged.
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("--log FILE") << QStringList{QStringLiteral("--log"), QStringLiteral("记录.csv")}
                                    << QStringLiteral("记录.csv");
        QTest::newRow("--log=FILE") << QStringList{QStringLiteral("--log=/tmp/a b.csv")}
                                    << QStringLiteral("/tmp/a b.csv");
    }

    void logFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, logFile);
        arguments.prepend(QStringLiteral("co2tool"));
        const CommandLine line = parseCommandLine(arguments, QStringLiteral("/etc/x"));
        QVERIFY(line.options.has_value());
        QCOMPARE(line.options->logFile, logFile);
    }

    void endsWithoutStarting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("messageParts");

        // The test passes the folder with forward slashes but looks for its native form, so on
        // Windows the message must show it with backslashes.
        const QString folder = QDir::toNativeSeparators(QStringLiteral("/home/ana/.config/co2tool"));
        QTest::newRow("--help names the settings folder")
            << QStringList{QStringLiteral("--help")} << 0 << QStringList{QStringLiteral("--version"), folder};
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << QStringList{folder};
        // The newline belongs to the expected text: the version line has to be finished.
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                                   << QStringList{QStringLiteral("co2tool 1.2.3\n")};
        // An unknown option must also point the user to --help, hence two parts to find.
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << 2
                                        << QStringList{QStringLiteral("frobnicate"), QStringLiteral("--help")};
        // The mistake wins over a request for help that follows it: the code is 2, not 0.
        QTest::newRow("unknown option before --help")
            << QStringList{QStringLiteral("-x"), QStringLiteral("--help")} << 2 << QStringList{QStringLiteral("'x'")};
        QTest::newRow("unexpected argument")
            << QStringList{QStringLiteral("COM4")} << 2 << QStringList{QStringLiteral("'COM4'")};
        QTest::newRow("--log without its file")
            << QStringList{QStringLiteral("--log")} << 2 << QStringList{QStringLiteral("log")};
        QTest::newRow("--help lists --log")
            << QStringList{QStringLiteral("--help")} << 0 << QStringList{QStringLiteral("--log <FILE>")};
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << 0
                                    << QStringList{QStringLiteral("--log <FILE>"), folder};
        // An option where the file should be is taken for the mistake it is, not for a file name.
        QTest::newRow("--log --ports") << QStringList{QStringLiteral("--log"), QStringLiteral("--ports")} << 2
                                       << QStringList{QStringLiteral("'--ports'")};
        QTest::newRow("--log -h") << QStringList{QStringLiteral("--log"), QStringLiteral("-h")} << 2
                                  << QStringList{QStringLiteral("'-h'")};
    }

    void endsWithoutStarting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, messageParts);
        arguments.prepend(QStringLiteral("co2tool"));
        const CommandLine line = parseCommandLine(arguments, QStringLiteral("/home/ana/.config/co2tool"));
        QVERIFY(!line.options.has_value());
        QCOMPARE(line.exitCode, exitCode);
        // Each part only has to occur somewhere in the message, so the wording around it may
        // change without breaking the rows.
        for (const QString &part : messageParts)
            QVERIFY2(line.message.contains(part), qPrintable(line.message));
    }

    // Each command's options into its values; what a command does not take keeps its default.
    void commands_data()
    {
        // The values column is a one-line summary that commands() builds from the parsed command:
        // name, port, rate, addresses in brackets and format, then what belongs to that command
        // alone. A new field to be checked has to be added both there and in the rows.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("values");
        QTest::newRow("read: address 1 by default, text")
            << QStringList{"read", "--port", "COM4"} << "read COM4 19200 [1] text";
        // The list 3,7-9,3 comes out as 3 7 8 9: the range is expanded and the repeated 3 is kept
        // once.
        QTest::newRow("read: a list with a range, JSON, a rate")
            << QStringList{"read", "--port=/dev/ttyUSB0", "--address", "3,7-9,3", "--rate", "9600", "--json"}
            << "read /dev/ttyUSB0 9600 [3 7 8 9] json";
        // Parameters become row numbers in the order typed, not sorted: minimum is row 2 and
        // scaling row 0, giving 2,0. With --yes the summary ends in yes, otherwise in ask.
        QTest::newRow("apply: parameters named, in their order given")
            << QStringList{"apply",        "--port",          "COM4",  "--address", "3", "--from", "a.json",
                           "--parameters", "minimum,scaling", "--yes", "--csv"}
            << "apply COM4 19200 [3] csv from a.json rows 2,0 yes";
        QTest::newRow("apply: all three parameters by default")
            << QStringList{"apply", "--port", "COM4", "--address", "3", "--from", "a.json"}
            << "apply COM4 19200 [3] text from a.json rows 0,1,2 ask";
        // The two spaces after compare are the empty port between its separators. The address list
        // is empty as well: the default of 1 seen for read does not apply here.
        QTest::newRow("compare: two snapshots need no port")
            << QStringList{"compare", "a.json", "b.json"} << "compare  19200 [] text files a.json,b.json";
        QTest::newRow("address: from a start")
            << QStringList{"address", "--port", "COM4", "--start", "11", "--count", "5", "--record", "r.csv"}
            << "address COM4 19200 [] text start 11 count 5 record r.csv";
    }

    void commands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, values);
        arguments.prepend(QStringLiteral("co2tool"));
        const CommandLine line = parseCommandLine(arguments, QString());
        // Both levels are checked before the dereference below: options can be set with no command
        // in them, as when the tool is started plainly.
        QVERIFY2(line.options && line.options->command, qPrintable(line.message));
        const ToolCommand &command = *line.options->command;
        QStringList addresses;
        for (const std::uint8_t address : command.addresses)
            addresses << QString::number(address);
        // Indexed by the numeric value of the format, so the order must follow the enumeration:
        // text 0, json 1, csv 2. A new format needs its name here, or the lookup runs past the
        // array.
        const char *formats[] = {"text", "json", "csv"};
        // Each arg call fills the lowest-numbered markers left: name and port take %1 and %2, the
        // rate %3, the addresses and format %4 and %5.
        QString shown = QStringLiteral("%1 %2 %3 [%4] %5")
                            .arg(command.name, command.port)
                            .arg(command.baud)
                            .arg(addresses.join(' '), QLatin1String(formats[int(command.format)]));
        if (command.name == "apply") {
            QStringList rows;
            for (const int row : command.parameterRows)
                rows << QString::number(row);
            shown += QStringLiteral(" from %1 rows %2 %3")
                         .arg(command.source, rows.join(','), command.confirmed ? "yes" : "ask");
        }
        if (command.name == "compare")
            shown += " files " + command.files.join(',');
        if (command.name == "address")
            shown += QStringLiteral(" start %1 count %2 record %3")
                         .arg(command.start)
                         .arg(command.count)
                         .arg(command.record);
        QCOMPARE(shown, values);
    }

    // Apart from the mistake under test, each row gives what its command needs, so that no other
    // error can take the place of the expected message. Keep that when adding a row.
    void commandUsageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // 248 is the first value past the limit, so a limit off by one would show. The message
        // quotes the list as typed.
        QTest::newRow("an address above 247")
            << QStringList{"read", "--port", "COM4", "--address", "248"} << "Bad address list '248'";
        QTest::newRow("a range backwards")
            << QStringList{"read", "--port", "COM4", "--address", "9-3"} << "Bad address list '9-3'";
        QTest::newRow("a rate no port runs at")
            << QStringList{"read", "--port", "COM4", "--rate", "1000"} << "Unknown baud rate '1000'";
        // An option the command does not take is named without its dashes, while bad values are
        // quoted as typed.
        QTest::newRow("an option of another command")
            << QStringList{"read", "--port", "COM4", "--out", "a.json"} << "'out'";
        QTest::newRow("a snapshot without its file")
            << QStringList{"snapshot", "--port", "COM4", "--address", "3"} << "snapshot needs --out FILE.";
        QTest::newRow("apply without addresses")
            << QStringList{"apply", "--port", "COM4", "--from", "a.json"} << "apply needs --address.";
        QTest::newRow("an unknown parameter")
            << QStringList{"apply", "--port", "COM4", "--address", "3", "--from", "a.json", "--parameters", "span"}
            << "Unknown parameter 'span'";
        // Two files are compared with each other, as a row of commands_data shows; a single one is
        // compared with the sensors and so needs a port.
        QTest::newRow("one snapshot to compare with the sensors, no port")
            << QStringList{"compare", "a.json"} << "compare needs --port";
        QTest::newRow("address with both a plan and a start")
            << QStringList{"address", "--port", "COM4", "--plan", "p.csv", "--start", "11", "--record", "r.csv"}
            << "either --plan FILE or --start ADDRESS";
        QTest::newRow("address without its record")
            << QStringList{"address", "--port", "COM4", "--start", "11"} << "address needs --record FILE";
        // The limit for a start is 249, not the 247 that holds for --address of read; 250 is the
        // first value refused.
        QTest::newRow("a target above 249")
            << QStringList{"address", "--port", "COM4", "--start", "250", "--record", "r.csv"}
            << "--start takes a number from 1 to 249.";
        QTest::newRow("both JSON and CSV")
            << QStringList{"read", "--port", "COM4", "--json", "--csv"} << "Either --json or --csv.";
    }

    void commandUsageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        arguments.prepend(QStringLiteral("co2tool"));
        const CommandLine line = parseCommandLine(arguments, QString());
        QVERIFY(!line.options);
        // Every usage error of a command ends with 2, the same code as an unknown option without a
        // command.
        QCOMPARE(line.exitCode, 2);
        QVERIFY2(line.message.contains(message), qPrintable(line.message));
    }

    void consoleAnswersStartNoWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::newRow("no options") << QStringList{} << true;
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false;
        QTest::newRow("--ports") << QStringList{QStringLiteral("--ports")} << false;
        QTest::newRow("-v after an unknown option") << QStringList{QStringLiteral("-x"), QStringLiteral("-v")} << false;
        // A usage error is answered on the console too.
        QTest::newRow("an unknown option alone") << QStringList{QStringLiteral("--frobnicate")} << false;
        QTest::newRow("an argument") << QStringList{QStringLiteral("COM4")} << false;
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << false;
        // Having a value does not make an option a console matter: a proper log file still leads
        // to the window, while the next row, with an option in the file's place, is a usage error.
        QTest::newRow("--log FILE") << QStringList{QStringLiteral("--log"), QStringLiteral("a.csv")} << true;
        QTest::newRow("--log --ports") << QStringList{QStringLiteral("--log"), QStringLiteral("--ports")} << false;
        // Qt's own options, which the window's application object takes out of the arguments.
        QTest::newRow("Qt's own option") << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")}
                                         << true;
        QTest::newRow("a command") << QStringList{QStringLiteral("read"), QStringLiteral("--port=COM4")} << false;
        // The T is the value of -qwindowtitle and must be skipped along with it; taken as a stray
        // argument it would lead to the console, as COM4 does above. The tool's own --log after
        // Qt's options must still be understood.
        QTest::newRow("Qt's options, both spellings")
            << QStringList{QStringLiteral("--style=fusion"), QStringLiteral("-reverse"),
                           QStringLiteral("-qwindowtitle"),  QStringLiteral("T"),
                           QStringLiteral("--log"),          QStringLiteral("a.csv")}
            << true;
    }

    void consoleAnswersStartNoWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, window);
        arguments.prepend(QStringLiteral("co2tool"));
        QCOMPARE(startsWindow(arguments), window);
    }

    // The program itself with no display at all: every answer on the console, never an abort for
    // want of a window system or of an application object.
    void programWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // standard output for 0, standard error otherwise
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << 0 << QStringLiteral("--log <FILE>");
        QTest::newRow("--log --ports") << QStringList{QStringLiteral("--log"), QStringLiteral("--ports")} << 2
                                       << QStringLiteral("'--ports'");
        QTest::newRow("--log -h") << QStringList{QStringLiteral("--log"), QStringLiteral("-h")} << 2
                                  << QStringLiteral("'-h'");
        QTest::newRow("--log -v") << QStringList{QStringLiteral("--log"), QStringLiteral("-v")} << 2
                                  << QStringLiteral("'-v'");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 2 << QStringLiteral("'bogus'");
        QTest::newRow("stray argument") << QStringList{QStringLiteral("COM4")} << 2 << QStringLiteral("'COM4'");
        QTest::newRow("--log without its file") << QStringList{QStringLiteral("--log")} << 2 << QStringLiteral("log");
        // The spaces are part of the check: commands are indented by two, and the description
        // starts three after this name.
        QTest::newRow("--help lists the commands")
            << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("  snapshot   Reads");
        QTest::newRow("a command without its port")
            << QStringList{QStringLiteral("read")} << 2 << QStringLiteral("read needs --port");
    }
    void programWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcess program;
        // The environment has to be set before start(), which hands it to the new process.
        program.setProcessEnvironment(test::environmentWithoutDisplay());
        // The program name is not put in front here, unlike in the other tests, as QProcess
        // supplies it. CO2_PROGRAM must be a string literal for QStringLiteral to take it.
        program.start(QStringLiteral(CO2_PROGRAM), arguments);
        // A program that opened a window or waited for input would not end by itself; the
        // ten-second limit turns that into a failure.
        QVERIFY(program.waitForFinished(10000));
        const QString standardError = QString::fromLocal8Bit(program.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash; an abort would show up
        // here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == exitCode, qPrintable(standardError));
        // The stream is tested along with the text: help must be on standard output and an error
        // on standard error, or the text is not found.
        const QString answer = exitCode == 0 ? QString::fromLocal8Bit(program.readAllStandardOutput()) : standardError;
        QVERIFY2(answer.contains(output), qPrintable(answer));
        // Counting the newlines also catches anything else on standard error, such as a warning
        // from Qt, which would raise the count above two.
        if (exitCode != 0)
            QCOMPARE(answer.count(QLatin1Char('\n')), 2); // the error and where help is
    }
};

// Creates a QCoreApplication only, so the tests themselves run without a display, and startsWindow
// has to give its answer with no GUI application present.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
