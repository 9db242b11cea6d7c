#include "core/settings_place.h"

#include <QTest>

using namespace co2;

class TestSettingsPlace : public QObject {
    Q_OBJECT

private slots:
    void place_data()
    {
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("packagedBinDir");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("perUser");

        QTest::newRow("build tree, not packaged") << "/home/ana/co2/build/bin" << "" << false << false;
        QTest::newRow("packaged copy where it was installed") << "/usr/bin" << "/usr/bin" << false << true;
        QTest::newRow("trailing slashes do not matter") << "/usr/bin/" << "/usr/bin//" << false << true;
        QTest::newRow("packaged copy moved elsewhere") << "/opt/co2/bin" << "/usr/bin" << false << false;
        QTest::newRow("a folder that only starts like it") << "/usr/bin2" << "/usr/bin" << false << false;
        QTest::newRow("unpackaged build in /usr/bin") << "/usr/bin" << "" << false << false;
        QTest::newRow("installer marker") << "C:/Program Files/co2tool" << "" << true << true;
        QTest::newRow("zip in a user's folder") << "C:/Users/ana/co2tool" << "" << false << false;
    }

    void place()
    {
        QFETCH(QString, programDir);
        QFETCH(QString, packagedBinDir);
        QFETCH(bool, marker);
        QFETCH(bool, perUser);
        const SettingsPlace expected = perUser ? SettingsPlace::UserConfiguration : SettingsPlace::ProgramFolder;
        QCOMPARE(settingsPlaceFor(programDir.toStdString(), packagedBinDir.toStdString(), marker), expected);
    }
};

QTEST_APPLESS_MAIN(TestSettingsPlace)
#include "test_settings_place.moc"
