/*
 * Decides between the program folder and the user's configuration folder from two paths and a
 * marker file. settingsPlaceFor makes the choice; unless it names the program folder, the per-user
 * lookup supplies the path, and when that finds none the program folder is used after all, with a
 * notice.
 */
#include "platform/settings_folder.h"

#include "core/settings_place.h"

#include "core/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <pwd.h>
#include <unistd.h>
#endif

namespace co2 {

namespace {

// Nothing for a user without a home. Qt's own choice takes a relative XDG_CONFIG_HOME as it is
// and puts a user without HOME in //.config.
std::optional<QString> userConfigurationFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // getpwuid returns null for a uid without an account entry; the home passed on is then empty.
    // The entry lies in static storage that a later call may overwrite, so it is used at once.
    const passwd *account = ::getpwuid(::getuid());
    const auto folder = xdgConfigFolder(qgetenv("XDG_CONFIG_HOME").toStdString(), qgetenv("HOME").toStdString(),
                                        account && account->pw_dir ? account->pw_dir : "",
                                        QFile::encodeName(QCoreApplication::applicationName()).toStdString());
    if (!folder)
        return std::nullopt;
    return QFile::decodeName(QByteArray::fromStdString(*folder));
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#endif
}

} // namespace

SettingsFolder chooseSettingsFolder(const QString &programDir, const QString &packagedBinDir)
{
    const bool marker = QFileInfo::exists(QDir(programDir).filePath(QLatin1String(kInstalledMarkerName)));
    const SettingsPlace place = settingsPlaceFor(QDir::fromNativeSeparators(programDir).toStdString(),
                                                 QDir::fromNativeSeparators(packagedBinDir).toStdString(), marker);
    if (place == SettingsPlace::ProgramFolder)
        return {programDir, false, {}};
    if (const auto folder = userConfigurationFolder())
        return {*folder, true, {}};
    // installed stays false because the settings do end up in the program folder; the non-empty
    // notice is what tells this case from an ordinary program-folder choice.
    return {programDir, false, QString::fromUtf8(text::kNoHomeFolder).arg(QDir::toNativeSeparators(programDir))};
}

} // namespace co2
