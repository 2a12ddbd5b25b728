#pragma once

class QWidget;

namespace app {

class CViewerApp;
class ChooserScreen;

// The window message boxes and dialogs made without a parent belong to: the main window while it
// shows; before any album the chooser, which is the program's window then; else none.
QWidget* ProgramWindow(const CViewerApp& app, const ChooserScreen* chooser);

}  // namespace app
