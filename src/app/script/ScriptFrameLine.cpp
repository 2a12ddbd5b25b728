#include "app/script/ScriptFrameLine.h"

#include <QCoreApplication>

#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MenuPath.h"

namespace app {

namespace {
constexpr int kMaxSide = 16384;
}

bool ParseFrameLine(const QStringList& w, const QString& line, ScriptCommand& c, bool& ok) {
    const QString& verb = w[0];
    if (verb == QLatin1String("resize")) {
        c.kind = ScriptCommand::Kind::Resize;
        ok = w.size() == 3 && ScriptNumber(w[1], c.x1, 1, kMaxSide) && ScriptNumber(w[2], c.y1, 1, kMaxSide);
        return true;
    }
    if (verb == QLatin1String("menu")) {
        c.kind = ScriptCommand::Kind::Menu;
        c.text = line.mid(verb.size()).trimmed();
        QStringList path = c.text.split(QLatin1Char('>'));
        for (QString& text : path) text = text.trimmed();
        ok = path.size() >= 2 && !path.contains(QString());
        return true;
    }
    return false;
}

bool RunResizeLine(const ScriptCommand& c, CViewerApp& app, QString& error) {
    CMainFrame* frame = app.MainFrame();
    if (!frame || !frame->isVisible()) {
        error = QStringLiteral("there is no main window");
        return false;
    }
    frame->resize(c.x1, c.y1);
    // The views lay themselves out before the next line looks at them.
    QCoreApplication::sendPostedEvents();
    return true;
}

QAction* MenuLineItem(const ScriptCommand& c, CViewerApp& app, QString& error) {
    CMainFrame* frame = app.MainFrame();
    if (!frame || !frame->isVisible()) {
        error = QStringLiteral("there is no main window");
        return nullptr;
    }
    QStringList path = c.text.split(QLatin1Char('>'));
    for (QString& text : path) text = text.trimmed();
    return FindMenuItem(frame->MenuBarMenus(), path, error);
}

}  // namespace app
