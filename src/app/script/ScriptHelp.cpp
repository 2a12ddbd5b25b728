#include "app/script/ScriptHelp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"

namespace app {

bool SendHelpRequest(CViewerApp& app) {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        return true;
    }
    CMainFrame* frame = app.MainFrame();
    if (!frame || !frame->isVisible()) return false;
    frame->OnHelp();
    return true;
}

}  // namespace app
