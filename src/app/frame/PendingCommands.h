#pragma once

namespace app {

// Commands of the menus and bars whose handlers come later (picture, album and file commands, the
// dialogs). They are taken and do nothing yet, with a line in the log, so each is easy to find.
bool IsPendingCommand(int command);
bool RunPendingCommand(int command);

}  // namespace app
