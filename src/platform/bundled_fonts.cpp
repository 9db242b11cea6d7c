#include "platform/bundled_fonts.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace co2 {

bool useBundledFonts(const QString &programDir)
{
    const QString configuration = programDir + QStringLiteral("/fonts/fonts.conf");
    // A configuration the user names, as a file or as a folder of them, wins.
    if (programDir.isEmpty() || qEnvironmentVariableIsSet("FONTCONFIG_FILE")
        || qEnvironmentVariableIsSet("FONTCONFIG_PATH") || !QFileInfo::exists(configuration))
        return false;
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration));
}

QString runningProgramDir()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(executable.parent_path().string());
}

} // namespace co2
