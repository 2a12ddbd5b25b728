#include "app/startup/ProgramWindow.h"

#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "app/startup/ChooserScreen.h"

namespace app {

QWidget* ProgramWindow(const CViewerApp& app, const ChooserScreen* chooser) {
    if (app.MainFrame() && app.MainFrame()->isVisible()) return app.MainFrame();
    return chooser ? chooser->Window() : nullptr;
}

}  // namespace app
