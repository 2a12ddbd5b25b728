/*
 * Passes a help request to one replaceable function, or logs it while none is set.
 */
#include "app/HelpLink.h"

#include <QDebug>

namespace app {

namespace {
// Being local, the static is constructed at first use, whatever the initialisation order.
std::function<void(const QString&)>& Launcher() {
    static std::function<void(const QString&)> launcher;
    return launcher;
}
}  // namespace

void LaunchHelp(const QString& anchor) {
    if (Launcher()) {
        Launcher()(anchor);
        return;
    }
    qInfo().noquote() << QStringLiteral("orvanel: help requested at file:ovview.htm#%1").arg(anchor);
}

void SetHelpLauncher(std::function<void(const QString&)> launcher) {
    Launcher() = std::move(launcher);
}

}  // namespace app
