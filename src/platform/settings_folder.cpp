#include "platform/settings_folder.h"

#include "core/settings_place.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace co2 {

SettingsFolder chooseSettingsFolder(const QString &programDir, const QString &packagedBinDir)
{
    const bool marker = QFileInfo::exists(QDir(programDir).filePath(QLatin1String(kInstalledMarkerName)));
    const SettingsPlace place = settingsPlaceFor(QDir::fromNativeSeparators(programDir).toStdString(),
                                                 QDir::fromNativeSeparators(packagedBinDir).toStdString(), marker);
    if (place == SettingsPlace::UserConfiguration)
        return {QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), true};
    return {programDir, false};
}

} // namespace co2
