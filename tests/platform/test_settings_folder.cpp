/*
 * Runs chooseSettingsFolder against temporary program folders and compares the folder it returns
 * with one worked out separately through Qt or the user database. Each test function takes its
 * rows from the matching _data function. The process environment is shared by all of them:
 * initTestCase points XDG_CONFIG_HOME at a temporary folder, and the environment test changes it
 * along with HOME and puts both back before its first check.
 */
#include "platform/settings_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace co2;

// The choice on real folders: the installer's marker file, the packaged bin folder, neither; and
// the per-user folder from the environment.
class TestSettingsFolder : public QObject {
    Q_OBJECT

    QTemporaryDir configuration;

private slots:
    // Away from the user's own configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path())); }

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
        // Opening for writing creates the file and nothing is written to it, so an empty marker
        // has to be enough.
        if (marker) {
            QFile file(QDir(programDir.path()).filePath(QLatin1String(kInstalledMarkerName)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The trailing slash makes the two spellings of one folder differ as strings, so the
        // packaged row passes only if they are compared as paths.
        const QString packagedBinDir = packagedHere ? programDir.path() + QLatin1Char('/') : QStringLiteral("/usr/bin");

        const SettingsFolder folder = chooseSettingsFolder(programDir.path(), packagedBinDir);
        QCOMPARE(folder.installed, installed);
        // Qt reads XDG_CONFIG_HOME here, so on XDG systems the expected folder lies inside the
        // temporary configuration.
        const QString expected = installed ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                           : programDir.path();
        QCOMPARE(folder.path, expected);
        QCOMPARE(folder.notice, QString());
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // By the XDG rules: a relative XDG_CONFIG_HOME counts as unset; without HOME the user's own
    // home from the user database.
    void perUserFolderFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("xdgConfigHome"); // null: unset
        QTest::addColumn<QByteArray>("home"); // null: unset
        QTest::addColumn<QString>("parent"); // of the application's folder; empty: the account's home + .config

        QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/srv/conf") << QByteArray("/home/ana")
                                         << QStringLiteral("/srv/conf");
        QTest::newRow("relative XDG_CONFIG_HOME is ignored")
            << QByteArray("conf") << QByteArray("/home/ana") << QStringLiteral("/home/ana/.config");
        // Empty but not null, so setOrUnset sets the variable to an empty value instead of
        // removing it.
        QTest::newRow("empty XDG_CONFIG_HOME")
            << QByteArray("") << QByteArray("/home/ana") << QStringLiteral("/home/ana/.config");
        QTest::newRow("HOME unset") << QByteArray() << QByteArray() << QString();
        QTest::newRow("HOME relative") << QByteArray() << QByteArray("ana") << QString();
    }
    void perUserFolderFromTheEnvironment()
    {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, parent);
        const QByteArray savedHome = qgetenv("HOME");
        const auto setOrUnset = [](const char *name, const QByteArray &value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        setOrUnset("XDG_CONFIG_HOME", xdgConfigHome);
        setOrUnset("HOME", home);
        QTemporaryDir programDir;
        // The same folder for both arguments forces the installed case, which makes the result
        // depend on the environment alone.
        const SettingsFolder folder = chooseSettingsFolder(programDir.path(), programDir.path());
        // Restored before any check, because a failing QVERIFY or QCOMPARE returns at once and
        // would leak the changed values into later rows.
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));

        const passwd *account = ::getpwuid(::getuid());
        QVERIFY(account);
        if (parent.isEmpty())
            parent = QFile::decodeName(account->pw_dir) + QStringLiteral("/.config");
        QVERIFY(folder.installed);
        // For the first row this is /srv/conf, a slash and the application name; an organisation
        // name, if one were set, would add a level between them.
        QCOMPARE(folder.path, parent + QLatin1Char('/') + QCoreApplication::applicationName());
    }
#endif
};

QTEST_GUILESS_MAIN(TestSettingsFolder)
#include "test_settings_folder.moc"
