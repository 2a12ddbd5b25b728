#include "app/script/ScriptHelp.h"

#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "dialogs/HelpLink.h"
#include "platform/qt/dialog/Dialog.h"

namespace app {

bool SendHelpRequest(CViewerApp& app) {
    if (platform::CDialog* dialog = platform::OpenDialog()) {
        dialog->Help();
        return true;
    }
    if (CMainFrame* frame = app.MainFrame()) {
        frame->OnHelp();
        return true;
    }
    // No main window before the first album: the album chooser stands in its place.
    dialogs::LaunchHelp(dialogs::MainWindowHelpAnchor(false));
    return true;
}

}  // namespace app
