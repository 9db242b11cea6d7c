#include "platform/settings_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;

// The choice on real folders: the installer's marker file, the packaged bin folder, neither.
class TestSettingsFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void choice_data()
    {
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("packagedHere");
        QTest::addColumn<bool>("installed");

        QTest::newRow("portable copy") << false << false << false;
        QTest::newRow("installer's marker beside the program") << true << false << true;
        QTest::newRow("in the packaged bin folder") << false << true << true;
    }

    void choice()
    {
        QFETCH(bool, marker);
        QFETCH(bool, packagedHere);
        QFETCH(bool, installed);
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        if (marker) {
            QFile file(QDir(programDir.path()).filePath(QLatin1String(kInstalledMarkerName)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString packagedBinDir = packagedHere ? programDir.path() + QLatin1Char('/') : QStringLiteral("/usr/bin");

        const SettingsFolder folder = chooseSettingsFolder(programDir.path(), packagedBinDir);
        QCOMPARE(folder.installed, installed);
        const QString expected = installed ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                           : programDir.path();
        QCOMPARE(folder.path, expected);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFolder)
#include "test_settings_folder.moc"
