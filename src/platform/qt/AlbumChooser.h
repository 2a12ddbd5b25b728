#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/qt/AlbumScanner.h"
#include "platform/ui/UiServices.h"

class QKeyEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace platform {

// The shell's list of album files: every ".alb" below the given folders, newest first, filled while
// the program runs on. Tapping an entry asks to open that album; the Tools button offers the commands
// the program gives it.
class AlbumChooser : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;        // "Album Files"
        QString allFolders;   // "All Folders"
        QString toolsButton;  // "Tools"
        QString newAlbum;     // "New Album"; no button when empty
        QString browse;       // "Browse..."; no button when empty
        QString empty;        // what an empty list says
        QString openFolder;   // "Open Folder..."; no button when empty
    };

    AlbumChooser(const Texts& texts, std::vector<ui::PopupItem> toolsMenu, QWidget* parent = nullptr);

    // What an entry says of its album (its title and picture count); none: the file's name alone.
    using Describe = std::function<QString(const QString& hostPath)>;
    void SetDescribe(Describe describe) { describe_ = std::move(describe); }

    // Starts listing below these host folders.
    void Scan(const QStringList& roots);
    // Albums listed so far; with `complete` the scan is first run to its end.
    int AlbumCount(bool complete = true);
    QString HostPathAt(int row) const;

signals:
    void albumChosen(const QString& hostPath);
    void commandChosen(int command);
    void newAlbumAsked();
    void browseAsked();
    void openFolderAsked();

protected:
    // Escape closes the list, as the close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Add(const AlbumScanner::Found& album);
    void OnActivated(QListWidgetItem* item);
    void ShowTools();

    AlbumScanner scanner_;
    QListWidget* list_;
    QLabel* folderLabel_;
    QLabel* emptyLabel_;
    QToolButton* tools_;
    std::vector<ui::PopupItem> toolsMenu_;
    std::vector<AlbumScanner::Found> albums_;  // in list order, newest first
    Describe describe_;
};

}  // namespace platform
