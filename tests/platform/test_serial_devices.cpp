// The port map's file system side: reading ports/COMn links, making and removing them.

#include "platform/serial_devices.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace co2;

// Each test builds a program folder of its own with real links and files in it. mapPort and
// unmapPort return an empty string on success and a text on failure, so a check for a non-empty
// result expects a refusal.
class TestSerialDevices : public QObject {
    Q_OBJECT

private slots:
    void readsLinks()
    {
        QTemporaryDir programDir;
        const QDir ports(programDir.filePath(QStringLiteral("ports")));
        QVERIFY(QDir().mkpath(ports.path()));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ports.filePath(QStringLiteral("COM2"))));
        // The target is never created, so this link dangles. It must still be listed, with an
        // empty resolved path.
        QVERIFY(QFile::link(programDir.filePath(QStringLiteral("gone")), ports.filePath(QStringLiteral("COM10"))));
        QVERIFY(QFile::link(ports.filePath(QStringLiteral("COM2")), ports.filePath(QStringLiteral("COM3")))); // a chain
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ports.filePath(QStringLiteral("COM0"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ports.filePath(QStringLiteral("com4"))));
        QFile plain(ports.filePath(QStringLiteral("COM5")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        // Entries come in order of port number: 2, 3, 5, 10. Sorted by name, COM10 would stand
        // before COM2.
        const std::vector<PortLinkEntry> links = portLinks(programDir.path());
        QCOMPARE(links.size(), std::size_t(4)); // COM0 and com4 are no names of the map
        QCOMPARE(links[0].port, 2);
        QCOMPARE(QString::fromStdString(links[0].resolved), QStringLiteral("/dev/null"));
        QCOMPARE(links[1].port, 3);
        // For a chain, target is the next link as written and resolved is the device at its end.
        QCOMPARE(QString::fromStdString(links[1].target), ports.filePath(QStringLiteral("COM2")));
        QCOMPARE(QString::fromStdString(links[1].resolved), QStringLiteral("/dev/null"));
        QCOMPARE(links[2].port, 5); // the plain file takes its number, as no link
        QCOMPARE(links[2].kind, PortEntryKind::notALink);
        QCOMPARE(links[3].port, 10);
        QCOMPARE(QString::fromStdString(links[3].resolved), QString()); // dangling
        QCOMPARE(links[3].kind, PortEntryKind::link);
    }

    // Whatever stands at ports/COMn takes n, as the tool opens it in place of the built-in port;
    // only COM and a positive number name a port; a loop says so.
    void oddEntriesInPorts()
    {
        QTemporaryDir programDir;
        const QDir ports(programDir.filePath(QStringLiteral("ports")));
        QVERIFY(QDir().mkpath(ports.filePath(QStringLiteral("COM6")))); // a folder
        QVERIFY(QDir().mkpath(programDir.filePath(QStringLiteral("folder"))));
        QVERIFY(QFile::link(programDir.filePath(QStringLiteral("folder")), ports.filePath(QStringLiteral("COM7"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), ports.filePath(QStringLiteral("COM-1"))));
        QFile plain(ports.filePath(QStringLiteral("COM5")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Opening a FIFO for reading normally blocks until a writer appears, so listing the
        // entries must not depend on such an open.
        QCOMPARE(::mkfifo(QFile::encodeName(ports.filePath(QStringLiteral("COM8"))).constData(), 0600), 0);
        // A link to itself, which has no end to resolve to.
        QVERIFY(QFile::link(ports.filePath(QStringLiteral("COM9")), ports.filePath(QStringLiteral("COM9"))));

        const std::vector<PortLinkEntry> links = portLinks(programDir.path());
        const std::vector<int> free = freePorts({}, links);
        // Taken are 5 (plain file), 6 (folder), 7 (link to a folder), 8 (FIFO) and 9 (loop), which
        // leaves the rest of 1 to 16. COM-1 takes nothing.
        QCOMPARE(QList<int>(free.begin(), free.end()), (QList<int>{1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16}));
        const QString report = QString::fromStdString(portMapReport({}, links));
        QVERIFY2(report.contains(
                     QStringLiteral("ports/COM9 → %1（链接循环）").arg(ports.filePath(QStringLiteral("COM9")))),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("ports/COM8（不是链接）")), qPrintable(report));
    }

    // A link to what this user may not open says so, though no serial device list names it.
    void linkThisUserCannotOpen()
    {
        if (::geteuid() == 0)
            QSKIP("root opens every file: run as an ordinary user to see a refusal.");
        QTemporaryDir programDir;
        const QString device = programDir.filePath(QStringLiteral("device"));
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // An empty set of permissions leaves nobody but root able to open the file.
        QVERIFY(file.setPermissions({}));
        // Mapping succeeds all the same, since making a link needs no rights to its target; the
        // refusal shows only when the links are read back.
        QCOMPARE(mapPort(programDir.path(), 4, device), QString());
        const std::vector<PortLinkEntry> links = portLinks(programDir.path());
        QCOMPARE(links.size(), std::size_t(1));
        QVERIFY(links[0].permissionDenied);
        QVERIFY(QString::fromStdString(portMapReport({}, links)).contains(QStringLiteral("（无权打开）")));
    }

    void mapsAndUnmaps()
    {
        QTemporaryDir programDir;
        QCOMPARE(mapPort(programDir.path(), 4, QStringLiteral("/dev/null")), QString()); // creates ports/
        QCOMPARE(mapPort(programDir.path(), 4, QStringLiteral("/dev/zero")), QString()); // replaces the link
        const QString link = programDir.filePath(QStringLiteral("ports/COM4"));
        QCOMPARE(QFile::symLinkTarget(link), QStringLiteral("/dev/zero"));
        QCOMPARE(unmapPort(programDir.path(), 4), QString());
        // QFile::exists follows links and /dev/zero exists, so false means that the link itself is
        // gone.
        QVERIFY(!QFile::exists(link));
        // Nothing is left to remove, which is reported as a failure and not passed over.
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
        // Both calls must refuse, and the file must afterwards still hold its four bytes "keep"; a
        // file emptied or made anew would fail the size check.
        QVERIFY(!mapPort(programDir.path(), 4, QStringLiteral("/dev/null")).isEmpty());
        QVERIFY(!unmapPort(programDir.path(), 4).isEmpty());
        QVERIFY(QFile(path).open(QIODevice::ReadOnly));
        QCOMPARE(QFile(path).size(), 4);
    }

    // A settings folder made after start (the first save or map of a fresh per-user install): it,
    // and the links made in it afterwards, are noticed.
    void watcherFollowsASettingsFolderMadeLater()
    {
        QTemporaryDir parent;
        const QString programDir = parent.filePath(QStringLiteral("co2tool"));
        // Created while its folder does not exist yet, so it has to notice the folder's appearance
        // first and then follow what is made inside.
        SerialDeviceWatcher watcher(programDir);
        QSignalSpy changed(&watcher, &SerialDeviceWatcher::changed);
        QVERIFY(QDir().mkdir(programDir));
        // Each wait needs a new signal, so each of the three steps must be noticed separately.
        QVERIFY(changed.wait());
        QCOMPARE(mapPort(programDir, 3, QStringLiteral("/dev/null")), QString()); // makes ports/ too
        QVERIFY(changed.wait());
        // Made directly, not through mapPort, so the signal can come only from watching the ports
        // folder, which itself appeared just one step earlier.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), QDir(programDir).filePath(QStringLiteral("ports/COM4"))));
        QVERIFY(changed.wait());
    }

    void deviceThisUserMayUseHasNoHint()
    {
        QCOMPARE(permissionHintFor(QStringLiteral("/dev/null")), QString());
        // A missing device is not a matter of rights, so it gets no hint either.
        QCOMPARE(permissionHintFor(QStringLiteral("/dev/no-such-device")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSerialDevices)
#include "test_serial_devices.moc"
