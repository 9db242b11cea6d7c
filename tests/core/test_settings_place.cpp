/*
 * Checks two decisions about settings: whether they live in the program folder or in the user's
 * configuration, and which folder the XDG variables and home directories lead to for the latter.
 * The rows pass in paths as plain strings, so Linux packages, Windows installs and accounts
 * without a home can be described on one machine. Qt Test runs each _data slot before the slot of
 * the same name, which then runs once per row and fetches its columns by name.
 */
#include "core/settings_place.h"

#include <QTest>

using namespace co2;

class TestSettingsPlace : public QObject {
    Q_OBJECT

private slots:
    void place_data()
    {
        // Names and types must match the QFETCH lines in place(); a mismatch shows up only when
        // the test runs, not when it compiles.
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("packagedBinDir");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("perUser");

        QTest::newRow("build tree, not packaged") << "/home/ana/co2/build/bin"
                                                  << "" << false << false;
        QTest::newRow("packaged copy where it was installed") << "/usr/bin"
                                                              << "/usr/bin" << false << true;
        // One slash against two: the strings differ, so a plain comparison would fail this row.
        QTest::newRow("trailing slashes do not matter") << "/usr/bin/"
                                                        << "/usr/bin//" << false << true;
        // A packaged path that is set but differs from the real folder gives the program folder.
        QTest::newRow("packaged copy moved elsewhere") << "/opt/co2/bin"
                                                       << "/usr/bin" << false << false;
        // "/usr/bin" is a prefix of "/usr/bin2", so the whole path has to match, not just its
        // start.
        QTest::newRow("a folder that only starts like it") << "/usr/bin2"
                                                           << "/usr/bin" << false << false;
        // The folder alone decides nothing: with no packaged path, even /usr/bin counts as a
        // program folder.
        QTest::newRow("unpackaged build in /usr/bin") << "/usr/bin"
                                                      << "" << false << false;
        // The marker is enough by itself, with no packaged path to compare.
        QTest::newRow("installer marker") << "C:/Program Files/co2tool"
                                          << "" << true << true;
        QTest::newRow("zip in a user's folder") << "C:/Users/ana/co2tool"
                                                << "" << false << false;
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

    void xdgFolders_data()
    {
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("accountHome");
        QTest::addColumn<QString>("folder"); // empty: none

        // The trailing slash must not be doubled when the name is joined on, and no ".config" is
        // added here.
        QTest::newRow("XDG_CONFIG_HOME") << "/srv/conf/"
                                         << "/home/ana"
                                         << "/home/ana"
                                         << "/srv/conf/co2tool";
        // The two homes differ so that the result shows which one wins: HOME comes before the
        // account's.
        QTest::newRow("no XDG_CONFIG_HOME") << ""
                                            << "/home/ana"
                                            << "/home/bob"
                                            << "/home/ana/.config/co2tool";
        QTest::newRow("relative XDG_CONFIG_HOME counts as unset") << "conf"
                                                                  << "/home/ana"
                                                                  << ""
                                                                  << "/home/ana/.config/co2tool";
        QTest::newRow("no HOME: the account's home") << ""
                                                     << ""
                                                     << "/home/ana"
                                                     << "/home/ana/.config/co2tool";
        QTest::newRow("relative HOME: the account's home") << ""
                                                           << "ana"
                                                           << "/home/ana"
                                                           << "/home/ana/.config/co2tool";
        // "/" is absolute and therefore accepted. It must not give "//.config", nor fall through
        // to the account's home.
        QTest::newRow("root's home") << ""
                                     << "/"
                                     << "/root"
                                     << "/.config/co2tool";
        QTest::newRow("no home at all") << ""
                                        << ""
                                        << ""
                                        << "";
        // All three are set but relative, so each is passed over and no folder is left.
        QTest::newRow("no absolute home at all") << "conf"
                                                 << "ana"
                                                 << "home"
                                                 << "";
    }
    void xdgFolders()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, accountHome);
        QFETCH(QString, folder);
        const auto found = xdgConfigFolder(xdgConfigHome.toStdString(), home.toStdString(), accountHome.toStdString(),
                                           "co2tool");
        // An absent result becomes the empty string, which is how the folder column writes none.
        QCOMPARE(QString::fromStdString(found.value_or("")), folder);
    }
};

// Runs without a QCoreApplication, so the code under test cannot count on one. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestSettingsPlace)
#include "test_settings_place.moc"
