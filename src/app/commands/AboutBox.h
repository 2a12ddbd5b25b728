#pragma once

class QWidget;

namespace app {

// The About box over `owner` (EditDialogCommands.cpp); the application runs it for its command.
void ShowAboutBox(QWidget* owner);

}  // namespace app
