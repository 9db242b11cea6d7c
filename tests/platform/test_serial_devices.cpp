// The port map's file system side: reading ports/COMn links, making and removing them.

#include "platform/serial_devices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;

class TestSerialDevices : public QObject {
    Q_OBJECT

private slots:
    void readsLinks()
    {
        QTemporaryDir programDir;
        const QDir ports(programDir.filePath(QStringLiteral("ports")));
        QVERIFY(QDir().mkpath(ports.path()));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ports.filePath(QStringLiteral("COM2"))));
        QVERIFY(QFile::link(programDir.filePath(QStringLiteral("gone")), ports.filePath(QStringLiteral("COM10"))));
        QVERIFY(QFile::link(ports.filePath(QStringLiteral("COM2")), ports.filePath(QStringLiteral("COM3")))); // a chain
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ports.filePath(QStringLiteral("COM0"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ports.filePath(QStringLiteral("com4"))));
        QFile plain(ports.filePath(QStringLiteral("COM5")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        const std::vector<PortLinkEntry> links = portLinks(programDir.path());
        QCOMPARE(links.size(), std::size_t(3)); // COM0, com4 and the plain file are no links of the map
        QCOMPARE(links[0].port, 2);
        QCOMPARE(QString::fromStdString(links[0].resolved), QStringLiteral("/dev/null"));
        QCOMPARE(links[1].port, 3);
        QCOMPARE(QString::fromStdString(links[1].target), ports.filePath(QStringLiteral("COM2")));
        QCOMPARE(QString::fromStdString(links[1].resolved), QStringLiteral("/dev/null"));
        QCOMPARE(links[2].port, 10);
        QCOMPARE(QString::fromStdString(links[2].resolved), QString()); // dangling
    }

    void mapsAndUnmaps()
    {
        QTemporaryDir programDir;
        QCOMPARE(mapPort(programDir.path(), 4, QStringLiteral("/dev/null")), QString()); // creates ports/
        QCOMPARE(mapPort(programDir.path(), 4, QStringLiteral("/dev/zero")), QString()); // replaces the link
        const QString link = programDir.filePath(QStringLiteral("ports/COM4"));
        QCOMPARE(QFile::symLinkTarget(link), QStringLiteral("/dev/zero"));
        QCOMPARE(unmapPort(programDir.path(), 4), QString());
        QVERIFY(!QFile::exists(link));
        QVERIFY(!unmapPort(programDir.path(), 4).isEmpty());
    }

    void plainFileIsNeverReplaced()
    {
        QTemporaryDir programDir;
        QVERIFY(QDir().mkpath(programDir.filePath(QStringLiteral("ports"))));
        const QString path = programDir.filePath(QStringLiteral("ports/COM4"));
        QFile plain(path);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("keep");
        plain.close();
        QVERIFY(!mapPort(programDir.path(), 4, QStringLiteral("/dev/null")).isEmpty());
        QVERIFY(!unmapPort(programDir.path(), 4).isEmpty());
        QVERIFY(QFile(path).open(QIODevice::ReadOnly));
        QCOMPARE(QFile(path).size(), 4);
    }

    void deviceThisUserMayUseHasNoHint()
    {
        QCOMPARE(permissionHintFor(QStringLiteral("/dev/null")), QString());
        QCOMPARE(permissionHintFor(QStringLiteral("/dev/no-such-device")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSerialDevices)
#include "test_serial_devices.moc"
