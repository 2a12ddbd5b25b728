#include "platform/qt/FileDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace platform {

FileDrops::FileDrops(Open open, Join join, QObject* parent)
    : QObject(parent), m_open(std::move(open)), m_join(std::move(join)) {}

FileDrops* FileDrops::Install(QWidget& window, Open open, Join join) {
    auto* drops = new FileDrops(std::move(open), std::move(join), &window);
    window.setAcceptDrops(true);
    window.installEventFilter(drops);
    return drops;
}

QString FileDrops::FirstLocalPath(const QMimeData* data) {
    if (!data || !data->hasUrls()) return QString();
    for (const QUrl& url : data->urls()) {
        // Other URLs are passed over: a web link followed by a file still gives the file.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) return url.toLocalFile();
    }
    return QString();
}

QStringList FileDrops::LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    return paths;
}

bool FileDrops::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (FirstLocalPath(drag->mimeData()).isEmpty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = FirstLocalPath(drop->mimeData());
            if (path.isEmpty()) return false;
            drop->acceptProposedAction();
            // Handled once the drop is over: opening may ask questions, which must not run inside the
            // file manager's drag.
            if (m_join)
                QTimer::singleShot(0, this, [this, paths = LocalPaths(drop->mimeData())] { m_join(paths); });
            else
                QTimer::singleShot(0, this, [this, path] { m_open(path); });
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
