#include "app/script/ScriptHelp.h"

#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "platform/qt/dialog/Dialog.h"

namespace app {

bool SendHelpRequest(CViewerApp& app) {
    if (platform::CDialog* dialog = platform::OpenDialog()) {
        dialog->Help();
        return true;
    }
    CMainFrame* frame = app.MainFrame();
    if (!frame || !frame->isVisible()) return false;
    frame->OnHelp();
    return true;
}

}  // namespace app
