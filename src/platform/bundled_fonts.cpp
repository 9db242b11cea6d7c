#include "platform/bundled_fonts.h"

#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fontconfig/fontconfig.h>
#endif

#include <filesystem>
#include <system_error>

namespace co2 {
namespace {

// Set up by itself (FcInit, as Qt calls it), fontconfig also reads every rule file of its
// template folder, whatever the configuration names: most of what it costs a start. A
// configuration loaded here and made the current one is taken by Qt as it is. Once a process:
// Qt keeps what it found in the current one.
void loadAsCurrentConfiguration(const QString &file)
{
#ifndef Q_OS_WIN
    static bool loaded = false;
    if (loaded)
        return;
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    const QByteArray path = QFile::encodeName(file);
    loaded = FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(path.constData()), FcTrue)
        && FcConfigSetCurrent(config);
    FcConfigDestroy(config); // the current configuration holds a reference of its own
#else
    Q_UNUSED(file)
#endif
}

} // namespace

bool useBundledFonts(const QString &programDir)
{
    const QString configuration = programDir + QStringLiteral("/fonts/fonts.conf");
    // A configuration the user names, as a file or as a folder of them, wins.
    if (programDir.isEmpty() || qEnvironmentVariableIsSet("FONTCONFIG_FILE")
        || qEnvironmentVariableIsSet("FONTCONFIG_PATH") || !QFileInfo::exists(configuration))
        return false;
    // Named as well for anything that sets fontconfig up again, or by itself.
    if (!qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration)))
        return false;
    loadAsCurrentConfiguration(configuration);
    return true;
}

QString runningProgramDir()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(executable.parent_path().string());
}

} // namespace co2
