#pragma once
// Where comm.set and the ports/ links are kept. A copy the user put in a folder of their own (a
// build tree, the zip) keeps them beside the program; an installed copy keeps them per user, as
// the program folder then belongs to the system. Decided by where the program lies, not by write
// permission, so that root and an ordinary user find their settings in the same kind of place.

#include <optional>
#include <string>
#include <string_view>

namespace co2 {

enum class SettingsPlace { ProgramFolder, UserConfiguration };

// programDir: the folder the running executable lies in. packagedBinDir: the bin folder the
// package was built to install into, empty for a build that is not packaged. installerMarker:
// whether the file the Windows installer leaves beside the executable is there.
SettingsPlace settingsPlaceFor(std::string_view programDir, std::string_view packagedBinDir, bool installerMarker);

// The per-user folder of the application by the XDG base directory rules: in $XDG_CONFIG_HOME when
// that is an absolute path (a relative one counts as unset), else in <home>/.config. The home is
// $HOME when that is absolute, else the account's home from the user database; nothing when
// neither is.
std::optional<std::string> xdgConfigFolder(std::string_view xdgConfigHome, std::string_view homeVariable,
                                           std::string_view accountHome, std::string_view application);

} // namespace co2
