#pragma once

class QWidget;

namespace app {

// What comes with a later version of the program says so in a message box.
void SayNotAvailableYet();
// The About box over `owner` (EditDialogCommands.cpp).
void ShowAboutBox(QWidget* owner);

}  // namespace app
