#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace platform {

// Lets a window take files and folders dropped on it from a file manager: the first local path of a
// drop goes to `open` (host path), as if it had been named on the command line.
class FileDrops : public QObject {
public:
    using Open = std::function<void(const QString& hostPath)>;
    using Join = std::function<void(const QStringList& hostPaths)>;
    // Watches `window` (and the widgets inside it) for drops; owned by it. With `join` set, a drop's
    // local paths all go there instead of the first to `open`.
    static FileDrops* Install(QWidget& window, Open open, Join join = nullptr);

    // The first local file or folder a drop carries; empty when it carries none.
    static QString FirstLocalPath(const QMimeData* data);
    static QStringList LocalPaths(const QMimeData* data);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDrops(Open open, Join join, QObject* parent);
    Open m_open;
    Join m_join;
};

}  // namespace platform
