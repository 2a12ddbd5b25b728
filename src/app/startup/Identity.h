#pragma once

class QTranslator;

namespace app {

// Who the program is to the desktop: its name, version, window icon and the desktop entry it is
// started from, so a compositor matches its windows to the menu entry.
void SetProgramIdentity();

// Qt's own texts (file dialogs, standard buttons) in the program's language. The translator is
// installed on the application; false when none is installed (English, or no translation found).
bool InstallQtTranslations(QTranslator& translator);

}  // namespace app
