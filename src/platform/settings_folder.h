#pragma once
// The folder that holds comm.set and the ports/ links, chosen once at start.

#include <QString>

namespace co2 {

// The file the Windows installer leaves beside the executable: its copy keeps per-user settings.
inline constexpr char kInstalledMarkerName[] = "co2tool.installed";

struct SettingsFolder {
    QString path;
    bool installed = false; // true: the user's configuration folder; false: the program folder
    QString notice; // why an installed copy keeps them in the program folder after all
};

// programDir: the running executable's folder; packagedBinDir: the bin folder the package was
// built for, empty when not packaged. The user's configuration folder is the application's folder
// by the XDG rules (Windows: QStandardPaths::AppConfigLocation); it is created only when the
// settings are saved. A user without a home keeps them in the program folder, with a notice.
SettingsFolder chooseSettingsFolder(const QString &programDir, const QString &packagedBinDir);

} // namespace co2
