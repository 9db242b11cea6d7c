#include "core/settings_place.h"

namespace co2 {
namespace {

std::string_view withoutTrailingSlashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

SettingsPlace settingsPlaceFor(std::string_view programDir, std::string_view packagedBinDir,
                               bool installerMarker)
{
    const bool inPackagedBinDir = !packagedBinDir.empty()
        && withoutTrailingSlashes(programDir) == withoutTrailingSlashes(packagedBinDir);
    return installerMarker || inPackagedBinDir ? SettingsPlace::UserConfiguration
                                               : SettingsPlace::ProgramFolder;
}

} // namespace co2
