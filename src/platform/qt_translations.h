#pragma once
// Qt's own texts (the standard buttons of message boxes, the edit menu of text boxes, the file
// dialogs) in Chinese, like the tool's own: Qt's translation is carried in the program's resources,
// so the static Windows program has it too.

namespace co2 {

// Once the application object exists: installs Qt's Chinese translation into it. False where the
// translation could not be read.
bool installQtTranslations();

} // namespace co2
