/*
 * Pure string rules over paths separated by '/': nothing here reads the environment or the disk,
 * so the caller passes in every fact the two decisions rest on.
 */
#include "core/settings_place.h"

namespace co2 {
namespace {

// Stops at one character, so that the root "/" stays itself, while "/usr/bin//" becomes
// "/usr/bin".
std::string_view withoutTrailingSlashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

bool isAbsolute(std::string_view path)
{
    return path.starts_with('/');
}

// folder/name, with one slash between them whatever folder ends in.
std::string joined(std::string_view folder, std::string_view name)
{
    while (folder.ends_with('/'))
        folder.remove_suffix(1);
    return std::string(folder) + '/' + std::string(name);
}

} // namespace

SettingsPlace settingsPlaceFor(std::string_view programDir, std::string_view packagedBinDir, bool installerMarker)
{
    // An empty packagedBinDir must never match, or an empty programDir would count as installed.
    const bool inPackagedBinDir = !packagedBinDir.empty()
        && withoutTrailingSlashes(programDir) == withoutTrailingSlashes(packagedBinDir);
    return installerMarker || inPackagedBinDir ? SettingsPlace::UserConfiguration : SettingsPlace::ProgramFolder;
}

std::optional<std::string> xdgConfigFolder(std::string_view xdgConfigHome, std::string_view homeVariable,
                                           std::string_view accountHome, std::string_view application)
{
    if (isAbsolute(xdgConfigHome))
        return joined(xdgConfigHome, application);
    const std::string_view home = isAbsolute(homeVariable) ? homeVariable : accountHome;
    // The account's home is taken above without a test, so a relative or empty one is turned down
    // here.
    if (!isAbsolute(home))
        return std::nullopt;
    return joined(joined(home, ".config"), application);
}

} // namespace co2
