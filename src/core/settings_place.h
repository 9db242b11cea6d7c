#pragma once
// Where comm.set and the ports/ links are kept. A copy the user put in a folder of their own (a
// build tree, the zip) keeps them beside the program; an installed copy keeps them per user, as
// the program folder then belongs to the system. Decided by where the program lies, not by write
// permission, so that root and an ordinary user find their settings in the same kind of place.

#include <string_view>

namespace co2 {

enum class SettingsPlace { ProgramFolder, UserConfiguration };

// programDir: the folder the running executable lies in. packagedBinDir: the bin folder the
// package was built to install into, empty for a build that is not packaged. installerMarker:
// whether the file the Windows installer leaves beside the executable is there.
SettingsPlace settingsPlaceFor(std::string_view programDir, std::string_view packagedBinDir,
                               bool installerMarker);

} // namespace co2
