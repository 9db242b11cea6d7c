// Start-up with whatever comm.set holds, or without it: the window starts with no port open unless
// the file names a listed port, and the user can pick a port and save it; saving reports whether
// the file could be written.

#include "fake_serial_facility.h"
#include "tool_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <unistd.h>

using namespace co2;
using namespace co2::test;

namespace {

// Compared word for word with the message box; this text also tells windowStartsAndSaves that the
// file must have been rewritten.
const QString saved = QStringLiteral("串口设置保存成功");
const QString notSaved = QStringLiteral("串口设置保存失败，无法写入设置文件!");

// The fixed seed gives the same bytes on every run. The size must be a multiple of four, as the
// buffer is filled in 32-bit words and a remainder would stay uninitialized; 10 << 20 is 2621440
// words exactly.
QByteArray garbage(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

} // namespace

class BadSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void windowStartsAndSaves_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<bool>("directory"); // comm.set is a folder
        QTest::addColumn<int>("portOpenedAtStart"); // 0: none
        QTest::addColumn<QString>("saveMessage");

        QTest::newRow("missing") << QByteArray() << false << 0 << saved;
        // Not null, unlike the row above, so a file of zero bytes is written.
        QTest::newRow("empty") << QByteArray("") << false << 0 << saved;
        QTest::newRow("a folder") << QByteArray() << true << 0 << notSaved;
        QTest::newRow("10 MB of garbage") << garbage(10 << 20) << false << 0 << saved;
        QTest::newRow("10 MB after a good line") << QByteArray("2,9600\r\n") + garbage(10 << 20) << false << 2 << saved;
        QTest::newRow("port beyond 16 bits") << QByteArray("70000,19200\r\n") << false << 0 << saved;
        // Port 4 is listed, yet it stays closed: a rate above 65535 spoils the whole line, not
        // just the rate.
        QTest::newRow("rate beyond 16 bits") << QByteArray("4,115200\r\n") << false << 0 << saved;
        QTest::newRow("negative port and rate") << QByteArray("-4,-19200\r\n") << false << 0 << saved;
        QTest::newRow("one field") << QByteArray("4") << false << 0 << saved;
        QTest::newRow("letters") << QByteArray("COM4,fast\r\n") << false << 0 << saved;
        // The length is given because the constructor would otherwise stop at the NUL and leave
        // only "4".
        QTest::newRow("NUL bytes") << QByteArray("4\0,19200\r\n", 10) << false << 0 << saved;
    }

    void windowStartsAndSaves()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, directory);
        QFETCH(int, portOpenedAtStart);
        QFETCH(QString, saveMessage);

        ToolFixture tool;
        if (directory)
            QVERIFY(QDir(tool.programDir()).mkdir(QStringLiteral("comm.set")));
        else if (!content.isNull())
            tool.writeCommSet(content);
        auto facility = std::make_unique<FakeSerialFacility>();
        // Taken before the move, which hands over ownership but leaves the object where it is, so
        // the reference holds as long as the tool keeps the facility.
        FakeSerialFacility &port = *facility;
        tool.start(std::move(facility));
        frmMain &w = tool.window();

        QCOMPARE(w.isEnabled(), true);
        QCOMPARE(w.Combo1->count(), 16);
        QCOMPARE(w.Combo2->count(), 4);
        // The port and the window's own flag must agree, both before and after the user's choice.
        QCOMPARE(port.PortOpen(), portOpenedAtStart != 0);
        QCOMPARE(w.state.CommReady, portOpenedAtStart != 0);
        if (portOpenedAtStart)
            QCOMPARE(port.CommPort(), portOpenedAtStart);
        QVERIFY(tool.boxes.shown.isEmpty());

        // The user picks COM3 and 9600 and saves.
        tool.choose(w.Combo1, 2);
        // Picking a port opens it at once, before anything is saved; index 2 is COM3.
        QVERIFY(port.PortOpen());
        QVERIFY(w.state.CommReady);
        w.Combo2->setCurrentIndex(1);
        tool.click(w.cmdCom);
        QCOMPARE(tool.boxes.texts(), QStringList{saveMessage});
        // The port stays open at the new rate even when the save fails, as in the folder row.
        QVERIFY(port.PortOpen());
        QCOMPARE(port.Settings(), QStringLiteral("9600,N,8,1"));
        // The whole content is compared, so nothing of the 10 MB rows may remain behind the new
        // line.
        if (saveMessage == saved)
            QCOMPARE(tool.readCommSet(), QByteArray("3,9600\r\n"));
        else
            QVERIFY(QFileInfo(QDir(tool.programDir()).filePath(QStringLiteral("comm.set"))).isDir());
    }

    void readOnlyProgramFolderKeepsTheOldFile()
    {
        if (geteuid() == 0)
            QSKIP("file permissions do not bind root");
        ToolFixture tool;
        tool.writeCommSet("4,19200\r\n");
        // Only the folder loses write access, which on Unix stops entries being created, renamed
        // or deleted in it; execute stays so that comm.set can still be reached.
        QFile::setPermissions(tool.programDir(), QFile::ReadOwner | QFile::ExeOwner);
        tool.start(std::make_unique<FakeSerialFacility>());
        tool.choose(tool.window().Combo1, 2);
        tool.click(tool.window().cmdCom);
        // Given back before the checks, since a failing one returns at once and would leave a
        // folder whose entries cannot be deleted.
        QFile::setPermissions(tool.programDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(tool.boxes.texts(), QStringList{notSaved});
        // A failed save must leave the earlier line whole, neither truncated nor half replaced.
        QCOMPARE(tool.readCommSet(), QByteArray("4,19200\r\n"));
    }
};

QTEST_MAIN(BadSettingsFile)
#include "test_bad_settings_file.moc"
