#pragma once

namespace app {

class CViewerApp;

// The welcome dialog at a start without argument, and what its choice does: a new album, the album
// chooser (or, with no albums, the "No Albums" message and a new album), a new album of a chosen
// folder, or of the storage cards. The dialog's box becomes Settings.showWelcome.
void RunWelcomeFlow(CViewerApp& app);

}  // namespace app
