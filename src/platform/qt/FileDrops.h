#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace platform {

// Lets a window take files and folders dropped on it from a file manager: the first local path of a
// drop goes to `open` (host path), as if it had been named on the command line.
class FileDrops : public QObject {
public:
    using Open = std::function<void(const QString& hostPath)>;
    // Watches `window` (and the widgets inside it) for drops; owned by it.
    static FileDrops* Install(QWidget& window, Open open);

    // The first local file or folder a drop carries; empty when it carries none.
    static QString FirstLocalPath(const QMimeData* data);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDrops(Open open, QObject* parent);
    Open m_open;
};

}  // namespace platform
