#pragma once
// The program's own font setup (fonts/ beside the executable, made by the build on Linux): a
// subset of a CJK font holding the characters the window shows, under a fontconfig
// configuration of its own, complete in itself. Taken only when the user has not named a
// configuration.

#include <QString>

namespace co2 {

// Before QApplication exists: when neither FONTCONFIG_FILE nor FONTCONFIG_PATH is set and
// programDir/fonts/fonts.conf exists, sets FONTCONFIG_FILE to it and loads it as fontconfig's
// current configuration. True when the bundled setup is taken.
bool useBundledFonts(const QString &programDir);
// The folder of the running executable, before QApplication exists (empty where unknown).
QString runningProgramDir();

} // namespace co2
