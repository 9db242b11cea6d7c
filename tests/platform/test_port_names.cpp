/*
 * Checks serialDeviceFor against a table of port numbers and port mappings, each row in a
 * temporary program folder of its own. The data function supplies the port, the kind of mapping
 * and the expected path; the test function builds the ports folder to match and compares the
 * result. The folder's path is known only at run time, so the table holds a placeholder that is
 * swapped for the real path in the comparison.
 */
#include "platform/port_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using co2::serialDeviceFor;

class TestPortNames : public QObject {
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();
};

void TestPortNames::resolve_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("mapping"); // what ports/COM4 is: "link", "dangling link" or "none"
    QTest::addColumn<QString>("expected"); // "<mapped>": the ports/COMn path in the program folder

    QTest::newRow("mapped port") << 4 << "link"
                                 << "<mapped>";
    // A link whose target is missing still wins: the result is the link's own path, with no
    // fallback to /dev/ttyS3.
    QTest::newRow("mapped device absent") << 4 << "dangling link"
                                          << "<mapped>";
    // Without a link the device number is one below the port number, so 4 gives ttyS3 and 16 gives
    // ttyS15.
    QTest::newRow("no mapping") << 4 << "none"
                                << "/dev/ttyS3";
    QTest::newRow("other port than the mapped one") << 5 << "link"
                                                    << "/dev/ttyS4";
    QTest::newRow("first port") << 1 << "none"
                                << "/dev/ttyS0";
    QTest::newRow("last listed port") << 16 << "none"
                                      << "/dev/ttyS15";
    QTest::newRow("port number 0") << 0 << "none"
                                   << "";
    QTest::newRow("negative port number") << -1 << "none"
                                          << "";
}

void TestPortNames::resolve()
{
    QFETCH(int, port);
    QFETCH(QString, mapping);
    QFETCH(QString, expected);

    QTemporaryDir programDir;
    QVERIFY(programDir.isValid());
    const QString mapped = programDir.filePath(QStringLiteral("ports/COM%1").arg(port));
    if (mapping != QLatin1String("none")) {
        QVERIFY(QDir(programDir.path()).mkpath(QStringLiteral("ports")));
        const QString target = mapping == QLatin1String("link") ? programDir.filePath("device")
                                                                : programDir.filePath("unplugged");
        if (mapping == QLatin1String("link")) {
            QFile device(target);
            QVERIFY(device.open(QIODevice::WriteOnly));
        }
        // The link is COM4 in every row, so the row with port 5 has a link beside it that must not
        // be used.
        QVERIFY(QFile::link(target, programDir.filePath(QStringLiteral("ports/COM4"))));
    }

    QCOMPARE(serialDeviceFor(std::int16_t(port), programDir.path()),
             expected == QLatin1String("<mapped>") ? mapped : expected);
}

QTEST_APPLESS_MAIN(TestPortNames)
#include "test_port_names.moc"
