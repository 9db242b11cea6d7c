#pragma once
// An installed copy finds what it loads at run time (fonts, modules) in the folders it was
// packaged for; any other copy finds it beside the program.

#include <QString>

namespace co2 {

inline QString runTimeFolder(const QString &programDir, const QString &packagedFolder)
{
    const bool installed = !programDir.isEmpty() && programDir == QStringLiteral(CO2_PACKAGED_BINDIR);
    return installed ? packagedFolder : programDir;
}

} // namespace co2
