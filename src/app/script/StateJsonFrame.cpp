#include "app/script/StateJsonFrame.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>

#include "app/frame/MainFrame.h"
#include "app/frame/MenuPath.h"
#include "app/frame/StatusLine.h"
#include "platform/Presentation.h"

namespace app {

namespace {

QJsonArray Rect(const QRect& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

// Which of the bars around the views show: full screen hides them all.
QJsonObject BarsState(const CMainFrame& frame) {
    const StatusLine* status = frame.Status();
    return QJsonObject{{QStringLiteral("menuBar"), frame.MenuBarShown()},
                       {QStringLiteral("toolBar"), frame.VisibleModeToolbar() != nullptr},
                       {QStringLiteral("statusLine"), status && !status->isHidden()}};
}

QJsonValue WindowState(const CMainFrame& frame) {
    const QScreen* screen = frame.screen();
    return QJsonObject{{QStringLiteral("client"), QJsonArray{frame.width(), frame.height()}},
                       {QStringLiteral("frame"), Rect(frame.frameGeometry())},
                       {QStringLiteral("screen"), screen ? Rect(screen->geometry()) : QJsonArray{}},
                       {QStringLiteral("dpr"), frame.devicePixelRatioF()},
                       {QStringLiteral("maximized"), frame.isMaximized()},
                       {QStringLiteral("fullScreen"), frame.isFullScreen()},
                       {QStringLiteral("bars"), BarsState(frame)},
                       {QStringLiteral("pointerHidden"), frame.cursor().shape() == Qt::BlankCursor}};
}

}  // namespace

void AddFrameState(QJsonObject& state, const CMainFrame* frame) {
    state[QStringLiteral("presentation")] = QLatin1String(platform::Presentation::Current().Name());
    const bool shown = frame && frame->isVisible();
    state[QStringLiteral("window")] = shown ? WindowState(*frame) : QJsonValue(QJsonValue::Null);
    state[QStringLiteral("menuBar")] = shown ? MenuBarState(frame->MenuBarMenus()) : QJsonArray();
    const StatusLine* status = frame ? frame->Status() : nullptr;
    state[QStringLiteral("status")] = status ? status->Shown() : QString();
    state[QStringLiteral("statusMessages")] =
        QJsonArray::fromStringList(status ? status->Messages() : QStringList());
}

}  // namespace app
