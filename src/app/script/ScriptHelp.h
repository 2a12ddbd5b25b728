#pragma once

namespace app {

class CViewerApp;

// The help request (F1) of a script's `help` line: to the modal dialog that is open, else to the main
// window. False when neither is there.
bool SendHelpRequest(CViewerApp& app);

}  // namespace app
