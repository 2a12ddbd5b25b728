#pragma once

namespace app {

class CViewerApp;

// The help request (F1) of a script's `help` line: to the modal dialog that is open, else to the main
// window, or before there is one to the album chooser in its place.
bool SendHelpRequest(CViewerApp& app);

}  // namespace app
