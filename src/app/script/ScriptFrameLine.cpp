#include "app/script/ScriptFrameLine.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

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
    if (verb == QLatin1String("drop")) {
        c.kind = ScriptCommand::Kind::Drop;
        c.paths = w.mid(1);
        ok = !c.paths.isEmpty();
        return true;
    }
    return false;
}

bool RunDropLine(const ScriptCommand& c, CViewerApp& app, QString& error) {
    CMainFrame* frame = app.MainFrame();
    if (!frame || !frame->isVisible()) {
        error = QStringLiteral("there is no main window");
        return false;
    }
    QList<QUrl> urls;
    for (const QString& path : c.paths) urls << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = frame->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    if (!enter.isAccepted()) {
        error = QStringLiteral("the window does not take the drop");
        return false;
    }
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
    return true;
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
