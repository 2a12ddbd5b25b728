#include "app/commands/CommandTexts.h"

#include "app/frame/MainFrame.h"
#include "app/frame/StatusLine.h"
#include "res/Strings.h"

namespace app {

void Inform(int textId, platform::ui::Icon icon) {
    Inform(res::LoadString(textId), icon);
}

void Inform(const QString& text, platform::ui::Icon icon) {
    platform::ui::Ui().MessageBox(text, QString(), platform::ui::Buttons::Ok, icon);
}

void Notify(CMainFrame& frame, int textId) {
    if (StatusLine* status = frame.Status())
        status->ShowMessage(res::LoadString(textId));
    else
        Inform(textId, platform::ui::Icon::Information);
}

}  // namespace app
